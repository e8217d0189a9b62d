/*
 * Runs the aerobics sheet on top of the shared workout-sheet flow. Traits() gives that flow the
 * table names, filter and row column positions. The sheet's own detail is held in three members:
 * the minutes, the exercise and a comma-separated intensity list. LoadDetail or StartFromNothing
 * fills those members, ShowRow writes them into the page after the common fields, and ReadPage
 * checks the time span and rebuilds them from the page. DetailColumns then hands them back to be
 * stored.
 */
#include "DailyAerobicsDB.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "Statement.h"

namespace {

constexpr int kDefaultMinutes[20] = {5, 5, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 10, 5};

// Pads values below 10 with a leading zero: 7 gives "07", while 12 stays "12".
QString TwoDigits(int n) {
    return n < 10 ? "0" + QString::number(n) : QString::number(n);
}
// Converts to a 12-hour clock: 0 gives 12, 12 stays 12 and 13 gives 1.
int TwelveHour(int hour) {
    return hour == 0 ? 12 : (hour <= 12 ? hour : hour - 12);
}

} // namespace

const WorkoutSheetTraits& CDailyAeroSheet::Traits() {
    // Built once, on the first call, and shared by every aerobics sheet; each column number is the
    // position the base flow reads that common field from in a table row.
    static const WorkoutSheetTraits traits{
        .realTable = "DailyAerobicsDB",
        .workTable = "tmpAerobicsDB",
        .defaultFilter = " Where category = 0 and UserID = 0",
        .dayType = WorkoutCalendar::AerobicsDay,
        .title = " Daily Aerobics - Korvel",
        .fetchFailed = nullptr, // a row that cannot be read leaves the page as it is, without a word
        .reportsDateFailure = false,
        .pendingAlwaysActual = true,
        .columns = {.day = 2, .date = 1, .start = 3, .end = 4, .category = 9, .note = 8, .attribute = 11, .user = 12},
    };
    return traits;
}

CDailyAeroSheet::CDailyAeroSheet() : CWorkoutSheet(Traits()) {
    m_shownDay = 2;
}

int CDailyAeroSheet::DefaultIntensity(int minute) {
    // Any minute outside 1 to 20, including zero and negatives, gets 5; minute 19, for example,
    // reads kDefaultMinutes[18], which is 10.
    return minute >= 1 && minute <= 20 ? kDefaultMinutes[minute - 1] : 5;
}

QString CDailyAeroSheet::DefaultIntensityList() {
    QString list;
    for (int n = 1; n <= 20; ++n)
        list += QString::number(DefaultIntensity(n)) + ",";
    // The text ends with a trailing comma; ShowRow splits it with SkipEmptyParts, so that last
    // empty part never becomes a value.
    return list;
}

void CDailyAeroSheet::FillSelectors(PageDocument& page) {
    CStatement exercises = OpenExtraStatement();
    // The exercises arrive in descending name order; inserting each one at index 0 below turns the
    // list back into ascending order.
    exercises.Execute("Select * from ExSetupDB where ExGroup=2 order by ExName desc");
    const int idColumn = exercises.ColumnIndex("ID");
    const int nameColumn = exercises.ColumnIndex("ExName");
    page.ClearOptions("aero_exec");
    while (exercises.Fetch()) {
        // An exercise whose ID cannot be read counts as 0.
        const int id = int(exercises.Int(idColumn).value_or(0));
        // The default is set only while it is still -1, so later fills keep the first choice; with
        // no aerobics exercises it stays -1.
        if (m_defaultExercise == -1)
            m_defaultExercise = id; // the exercise whose name sorts last
        // Each one goes to the top, so the list reads in ascending name order.
        page.InsertOption("aero_exec", exercises.Text(nameColumn).value_or(""), QString::number(id), 0);
    }
    exercises.CloseCursor();
    FillUserSelector(PageSource{}, page);
}

void CDailyAeroSheet::LoadDetail(const CRow& row) {
    // NUL characters are removed from the stored intensity text before it is ever split on commas.
    m_minutes = int(row.Int(5));
    m_exercise = int(row.Int(6));
    m_intensities = row.Text(7).remove(QChar(0));
}

void CDailyAeroSheet::StartFromNothing(WorkoutRecord& record) {
    // A new record spans 6:00 to 6:20, matching the twenty values of the default intensity list.
    record.start = QTime(6, 0);
    record.end = QTime(6, 20);
    record.note.clear();
    m_minutes = 20;
    m_exercise = m_defaultExercise;
    m_intensities = DefaultIntensityList();
}

void CDailyAeroSheet::WriteEndOptions(PageDocument& page, const WorkoutRecord& record) {
    // The end lies in the start's hour or the next one, so the page offers only those.
    const int startHour = record.start.hour();
    page.ClearOptions("end_hours");
    // At 23:40 the next hour wraps to 0, so the page offers 11 and 12.
    for (int hour : {startHour, (startHour + 1) % 24}) {
        const int shown = TwelveHour(hour);
        page.AppendOption("end_hours", TwoDigits(shown), QString::number(shown));
    }
    const int startMinute = record.start.minute();
    const bool sameHour = record.end.hour() == startHour;
    page.ClearOptions("end_minutes");
    // With the end in the start's hour, minutes run from the start minute to 59: start 6:40, end
    // 6:50 gives 40 to 59. With the end in the next hour they run from 0 up to the start minute:
    // end 7:10 gives 0 to 40.
    for (int m = sameHour ? startMinute : 0; m <= (sameHour ? 59 : startMinute); ++m)
        page.AppendOption("end_minutes", TwoDigits(m), QString::number(m));
}

void CDailyAeroSheet::ShowRow(PageDocument& page, WorkoutRecord& record) {
    WriteStatus(page, record);
    WriteDate(page, record);
    WriteEndOptions(page, record);
    WriteTime(page, "start", record.start);
    WriteTime(page, "end", record.end);
    page.SetValue("aero_exec", QString::number(m_exercise));
    WriteKeys(page, record);
    page.SetValue("AllUserCtrl", QString::number(record.userId));
    // The page script builds the grid for the time span just written; the minutes go into it.
    page.Click("buildtable");
    // A value of 0 marks the page as holding no unsaved edits right after it has been filled.
    page.SetValue("save_move", "0");
    const QStringList values = m_intensities.split(',', Qt::SkipEmptyParts);
    // Only cells that exist for the span and have a stored value are written; extra list entries
    // beyond m_minutes are ignored.
    for (int n = 1; n <= m_minutes && n <= values.size(); ++n)
        page.SetValue("i" + QString::number(n), QString::number(CommonFunc::ToLong(values[n - 1])));
    page.SetValue("note", CommonFunc::NoteToShow(record.note));
    record.note.clear();
}

bool CDailyAeroSheet::ReadPage(PageDocument& page) {
    WorkoutRecord record;
    record.start = ReadTime(page, "start");
    record.end = ReadTime(page, "end");
    ReadDate(page, record);
    const int exercise = PageInt(page, "aero_exec");
    ReadKeys(page, record);

    // Times are compared as minutes since midnight, so 6:00 to 6:45 gives 45, while 23:40 to 0:10
    // gives -1410 and is refused.
    int minutes = (record.end.hour() * 60 + record.end.minute()) - (record.start.hour() * 60 + record.start.minute());
    if (minutes < 0) {
        Messages::Refuse("Im-Proper Values, Re-Enter.");
        return false;
    }
    // 61 minutes or more is refused; zero minutes passes and produces an empty list.
    if (minutes > kMaxMinutes) {
        Messages::Refuse("Too much time duration, Re-Enter.");
        return false;
    }
    QString list;
    for (int n = 1; n <= minutes; ++n) {
        const std::optional<QString> value = page.GetValue("i" + QString::number(n));
        // A grid cell the page does not have falls back to the default for that minute; past
        // minute 20 that default is 5.
        list += QString::number(value ? int(CommonFunc::ToLong(*value)) : DefaultIntensity(n)) + ",";
    }
    // The members change only after both checks pass; whatever FinishReadPage returns is passed
    // back to the caller.
    m_minutes = minutes;
    m_exercise = exercise;
    m_intensities = list;
    return FinishReadPage(page, record);
}

void CDailyAeroSheet::DetailColumns(CRecordValues& values) {
    // The three detail columns are stored beside the common fields that the base flow writes.
    values.Set("Minutes", m_minutes).Set("ExerciseID", m_exercise).Set("Intensities", m_intensities);
}
