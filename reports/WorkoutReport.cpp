/*
 * Drives the workout reports: Load, SelectChanged and BackgroundChanged each end in BuildReport.
 * BuildReport opens the day's plan row (category 0) and writes its 'p' cells, then opens the
 * actual row (category 1) and writes its 'a' cells. The derived kind reads each row's detail and
 * lays out the page through the virtual hooks. Only SelectChanged clears m_firstLoad. An empty day
 * after a choice therefore puts the previous choice back, while any other empty build shows the
 * empty layout.
 */
#include "WorkoutReport.h"

#include "CommonFunc.h"
#include "ProcessState.h"
#include "Statement.h"

namespace {

// Cells show at most this many characters of a catalogue name.
constexpr int kExerciseNameLength = 39;

} // namespace

// Only a reference to kind is kept, so the Kind must outlive the report; the body reports pass
// static constants.
CWorkoutReport::CWorkoutReport(const Kind& kind) : CDayReport(kind.table, kind.defaultFilter), m_kind(kind) {}

void CWorkoutReport::Load(const PageSource& source, PageDocument& document) {
    // A build that no choice caused refills the day list for the shared user. After a user choice
    // SelectChanged has already filled the list.
    if (m_firstLoad)
        FillWorkoutDaySelect(document, m_kind.dayType, ProcessState::CurrentUserId());
    BuildReport(source, document, false);
}

void CWorkoutReport::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const int value = int(CommonFunc::ToLong(document.SourceValue(source).value_or("")));
    // Cleared before the build, so a day without a plan is answered by putting this choice back.
    m_firstLoad = false;
    // A source that neither branch below recognises leaves None, so nothing is reverted for it.
    m_lastChange = Change::None;
    if (IsNamed(name, "AllUserCtrl")) {
        RememberChoice(Change::User);
        m_shownUser = quint8(value);
        FillWorkoutDaySelect(document, m_kind.dayType, m_shownUser);
        // A new user is shown that user's first workout day of this kind, so the selector never
        // keeps a day of the previous user.
        m_shownDay = FirstWorkoutDay(m_shownUser, true, m_kind.dayType).day;
        document.SetValue("day", QString::number(m_shownDay));
    } else if (IsNamed(name, "day")) {
        RememberChoice(Change::Day);
        m_shownDay = value;
    }
    if (m_kind.userSharedBeforeBuild) {
        ProcessState::SetCurrentUserId(m_shownUser);
        Load(source, document);
    } else {
        Load(source, document);
        ProcessState::SetCurrentUserId(m_shownUser);
    }
}

void CWorkoutReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    // Keeps the user shown and refills that user's days. m_firstLoad is set first and the build is
    // quiet, so an empty day shows the empty layout with no message and nothing reverted.
    KeepExistingUser(document);
    FillWorkoutDaySelect(document, m_kind.dayType, m_shownUser);
    m_firstLoad = true;
    BuildReport(source, document, true);
}

void CWorkoutReport::RevertWorkoutChoice(PageDocument& page) {
    // A user change gets its user's day list back before the day is chosen in it.
    if (m_lastChange == Change::User)
        FillWorkoutDaySelect(page, m_kind.dayType, m_previousUser);
    // With None nothing is put back, and the page keeps the choice just made.
    if (m_lastChange != Change::None)
        RevertChoice(page);
}

void CWorkoutReport::BuildReport(const PageSource& source, PageDocument& document, bool quiet) {
    BeginBuild(source, document, m_kind.title);

    // Page values reach the filters only as the numbers they hold.
    const int day = PageNumber(document, "day").value_or(0);
    // A missing or unreadable day becomes day 0. A missing user drops the UserID condition from
    // the plan filter but becomes user 0 in the actual's filter.
    const std::optional<int> user = PageNumber(document, "AllUserCtrl");
    QString filter = QString(" where category = 0 and day = %1").arg(day);
    if (user)
        filter += QString(" and UserID = %1").arg(*user);
    Open(m_kind.table, filter);
    // Example: after choosing a day with no plan, m_firstLoad is false. The message shows unless
    // quiet, the previous choice is put back, and m_firstLoad is set again for the next build.
    if (Count() == 0) {
        if (m_firstLoad)
            ShowEmpty(document);
        if (!quiet)
            NotYetPerformed();
        if (m_firstLoad)
            return;
        RevertWorkoutChoice(document);
        m_firstLoad = true;
        return;
    }
    // Set on every build that finds a plan, so only a choice made since the last build can be
    // reverted.
    m_firstLoad = true;
    // The cache lives for one build only, so a weight changed in WeightsDB shows on the next
    // build.
    m_weights.clear();

    if (!ReadReportRow())
        return;
    // The note gathers the plan's note and, when there is one, the actual's; its line count later
    // sizes the note box.
    QString note = "Plan:\n" + CommonFunc::NoteToShow(Head().note);
    LayOutPlan(document);
    WritePassCells(document, 'p', false);

    Open(m_kind.table, QString(" where category = 1 and day = %1 and userID = %2").arg(day).arg(user.value_or(0)));
    // When no actual row is read, Head() still holds the plan row. The date and the actual's
    // layout then come from the plan, and the 'a' cells are written as blanks.
    const bool actual = Count() > 0 && ReadReportRow();
    if (actual)
        note += "\nActual:\n" + CommonFunc::NoteToShow(Head().note);
    LayOutActual(document);
    document.SetInnerText("date", CommonFunc::ReportDate(Head().date));
    document.SetAttribute("note", "rows", QString::number(CommonFunc::NoteRows(note)));
    document.SetValue("note", note);
    WritePassCells(document, 'a', !actual);
}

// The head fields come from the kind's column numbers; ReadDetail then lets the kind read the rest
// of the same row.
bool CWorkoutReport::ReadReportRow() {
    const std::optional<CRow> row = FetchRow(1);
    if (!row)
        return false;
    const Kind::Columns& c = m_kind.columns;
    m_head.date = row->Date(c.date);
    m_head.start = row->Time(c.start);
    m_head.end = row->Time(c.end);
    // The handheld may store a text with its terminating zero; it is no part of the note.
    m_head.note = row->Text(c.note).remove(QChar(0));
    ReadDetail(*row);
    return true;
}

void CWorkoutReport::WriteCell(PageDocument& page, const QString& cell, const QString& text, bool blank) {
    page.SetInnerText(cell, blank ? QString(" ") : text);
}

void CWorkoutReport::WriteTimes(PageDocument& page, char prefix, bool blank) const {
    WriteCell(page, QString("%1sttime").arg(prefix), CommonFunc::ReportTime(Head().start), blank);
    WriteCell(page, QString("%1fintime").arg(prefix), CommonFunc::ReportTime(Head().end), blank);
}

// Each lookup runs on a statement of its own, not on the report's open cursor. A failed query or a
// missing row gives an empty name.
QString CWorkoutReport::LookupExerciseName(int id) {
    CStatement lookup = OpenExtraStatement();
    if (!lookup.Execute(QString("Select ExName from ExSetupDB where ID = %1").arg(id)) || !lookup.Fetch())
        return QString();
    return lookup.Text(1).value_or(QString()).left(kExerciseNameLength);
}

float CWorkoutReport::LookupWeight(int id) {
    // A day names the same few weights over and over: each is looked up once per build.
    const auto known = m_weights.constFind(id);
    if (known != m_weights.constEnd())
        return *known;
    CStatement lookup = OpenExtraStatement();
    float weight = 0;
    if (lookup.Execute(QString("Select Weights, ID from WeightsDB where Id = %1").arg(id)) && lookup.Fetch())
        weight = float(lookup.ReadRow().Real(1));
    // A missing id is cached as 0 too, so every id costs at most one query per build.
    m_weights.insert(id, weight);
    return weight;
}
