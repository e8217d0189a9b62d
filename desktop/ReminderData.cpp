/*
 * Reads the users, a day's meal plans with their food lists, and the meal names, all through one
 * statement on the reminders' own connection. Each read executes, fetches its rows, closes the
 * cursor and returns what it got; when the execute fails it returns an empty result. Because every
 * read shares m_statement, Plans closes its plan cursor before it runs FoodLists on the same
 * statement. Reconnect builds the statement anew on a fresh connection, at construction and
 * whenever the table cursors report that they switched files.
 */
#include "ReminderData.h"

#include "CommonFunc.h"
#include "Connection.h"
#include "TableCursor.h"

namespace {

// User names are cut to this many characters.
constexpr int kNameLength = 49;

// The plan columns in the order Plans reads them: user, day, then meal id and time of the six meal
// intervals and of the six supplement intervals.
QString PlanColumns() {
    // Gives 26 columns: UserID, day, Meal1, MealTime1 … Meal6, MealTime6, then Supp1, SuppTime1 …
    // SuppTime6, so the meals start at column 3 and the supplements at 15.
    QStringList columns{"UserID", "day"};
    for (const char* kind : {"Meal", "Supp"})
        for (int i = 1; i <= 6; ++i)
            columns << QString("%1%2").arg(kind).arg(i) << QString("%1Time%2").arg(kind).arg(i);
    return columns.join(", ");
}

// firstColumn is 1-based; interval i reads its id from firstColumn + 2i and its time from the
// column after, e.g. the second supplement reads columns 17 and 18.
void ReadIntervals(const CRow& row, int firstColumn, std::array<MealInterval, 6>& intervals) {
    for (int i = 0; i < 6; ++i) {
        intervals[i].mealId = int(row.Int(firstColumn + 2 * i));
        intervals[i].time = row.Time(firstColumn + 2 * i + 1);
    }
}

// Only an interval whose meal id is -1 takes its foods from MealExtDB.
bool NeedsFoodLists(const std::array<MealInterval, 6>& intervals) {
    for (const MealInterval& interval : intervals)
        if (interval.mealId == -1)
            return true;
    return false;
}

} // namespace

CReminderData::CReminderData() {
    Reconnect();
    // Follows the cursors when they switch files: a connection left on the old file would keep it open.
    m_listener = CTableCursor::AddReconnectListener([this] { return Reconnect(); });
}

CReminderData::~CReminderData() {
    // Unregistered so the listener never runs on a destroyed object.
    CTableCursor::RemoveReconnectListener(m_listener);
}

bool CReminderData::Reconnect() {
    // The old statement is dropped before Connect replaces the connection it runs on.
    m_statement = CStatement();
    StatementHandle statement;
    m_connected = Connect(m_environment, m_connection, statement);
    m_statement = CStatement(std::move(statement));
    return m_connected;
}

QList<ReminderUser> CReminderData::Users() {
    QList<ReminderUser> users;
    if (!m_statement.Execute("Select ID,UserName from UserDB order by id"))
        return users;
    while (m_statement.Fetch()) {
        const CRow row = m_statement.ReadRow();
        users.append({int(row.Int(1)), row.Text(2).left(kNameLength)});
    }
    m_statement.CloseCursor();
    return users;
}

QList<MealDayRow> CReminderData::Plans(const QDate& date) {
    QList<MealDayRow> rows;
    // date() would give the UTC day; the day is the local one the caller names. A stored timestamp
    // counts by its date part.
    if (!m_statement.Execute("select " + PlanColumns() +
                                 " from DailyMealsDB where date(date)=? and category=0 order by userid, day",
                             {date}))
        return rows;
    while (m_statement.Fetch()) {
        const CRow row = m_statement.ReadRow();
        MealDayRow plan;
        plan.userId = int(row.Int(1));
        plan.day = int(row.Int(2));
        ReadIntervals(row, 3, plan.meals);
        ReadIntervals(row, 15, plan.supplements);
        rows.append(plan);
    }
    m_statement.CloseCursor();
    // The food lists are read only after the plan cursor is closed, since FoodLists reuses
    // m_statement.
    for (MealDayRow& plan : rows) {
        for (int set = 0; set < 2; ++set) {
            auto& intervals = set == 0 ? plan.meals : plan.supplements;
            if (!NeedsFoodLists(intervals))
                continue;
            // Set 0 is the meal list and set 1 the supplement list; all six intervals of the set
            // take the lists, so with no matching MealExtDB row each gets an empty text.
            const auto lists = FoodLists(CommonFunc::MealListId(plan.userId, plan.day, 0, set));
            for (int i = 0; i < 6; ++i)
                intervals[i].foods = lists[i];
        }
    }
    return rows;
}

std::array<QString, 6> CReminderData::FoodLists(quint32 id) {
    std::array<QString, 6> lists;
    if (!m_statement.Execute("select Foods1, Foods2, Foods3, Foods4, Foods5, Foods6 from MealExtDB where id = ?",
                             {qint64(id)}))
        return lists;
    // Only the first matching row is read.
    if (m_statement.Fetch()) {
        const CRow row = m_statement.ReadRow();
        for (int i = 0; i < 6; ++i)
            lists[i] = row.Text(i + 1);
    }
    m_statement.CloseCursor();
    return lists;
}

QHash<int, QString> CReminderData::MealNames() {
    QHash<int, QString> names;
    if (!m_statement.Execute("Select ID,meal from MealsSetupDB"))
        return names;
    while (m_statement.Fetch()) {
        const CRow row = m_statement.ReadRow();
        names.insert(int(row.Int(1)), row.Text(2));
    }
    m_statement.CloseCursor();
    return names;
}
