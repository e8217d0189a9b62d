/*
 * Fills the report of one stored measurement of one user. Build takes the user from AllUserCtrl
 * and the measurement number from day, opens that user's MeasurementDB rows in ID order and
 * fetches the numbered row. It then writes twenty measure cells, the unit labels, the date and the
 * note. Load and BackgroundChanged start from the shared current user, and BackgroundChanged falls
 * back to the smallest user id once the shown user is gone. SelectChanged records the previous
 * choice so that a pick with nothing stored reverts, and it publishes the shown user afterwards.
 */
#include "MeasReport.h"

#include "CommonFunc.h"
#include "MeasureUnits.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "Statement.h"

#include <cmath>

namespace {

const char* const kTable = "MeasurementDB";

// MeasurementDB columns (from 1): date, the ten lengths (left thigh .. hips), weight, fat, note, the
// handheld record id, the attribute, ID, UserID.
constexpr int kDateColumn = 1;
constexpr int kFirstLengthColumn = 2;
constexpr int kLengths = 10;
// The waist and hips columns give the waist-to-hip ratio cell.
constexpr int kWaistColumn = 9;
constexpr int kHipsColumn = 11;
constexpr int kWeightColumn = 12;
constexpr int kFatColumn = 13;
constexpr int kNoteColumn = 14;
// The ID column keys the MeasExtDB lookup.
constexpr int kIdColumn = 17;

// Source names are compared without regard to case.
bool Is(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// Every report cell uses three decimals, except the ratio when hips are 0.
QString Figure(double value) {
    return QString::asprintf("%.3f", value);
}

// The values kept beside a measurement, in inches; zeros when it has none.
struct Extra {
    int height = 0;
    double abdominals = 0, forearm = 0, wrist = 0;
};

// The columns are read by name, and with no row or a failed query the zeros stay.
Extra ExtraOf(SQLHDBC connection, qint64 id) {
    Extra extra;
    CStatement read = CStatement::OpenOn(connection);
    if (read.Execute("select Height, Abdominals, Forearm, Wrist from MeasExtDB where MeasurementID = ?", {id}) &&
        read.Fetch()) {
        const CRow row = read.ReadRow();
        extra = {int(row.Int(1)), row.Real(2), row.Real(3), row.Real(4)};
    }
    return extra;
}

} // namespace

CDailyMeasReport::CDailyMeasReport() : CDayReport(kTable, " where UserID = 0") {}

// Divides pounds by inches squared and multiplies by 703, then cuts the result (without rounding)
// to one tenth. For example, 150 pounds at 70 inches gives 21.52, shown as 21.5. A height of 0
// gives 0 instead of dividing by zero.
double CDailyMeasReport::BodyMassIndex(double pounds, int inches) {
    if (inches == 0)
        return 0;
    const double index = pounds / (double(inches) * inches) * 703;
    const double whole = std::floor(index);
    const int tenth = int((index - whole) * 10);
    // This guards the case where the fractional part times 10 rounds up to 10; the whole part is
    // then raised instead.
    return tenth >= 10 ? whole + 1 : whole + tenth / 10.0;
}

void CDailyMeasReport::Load(const PageSource& source, PageDocument& document) {
    // A page that has just been shown holds no choice yet: it starts from the shared current user.
    m_firstLoad = true;
    Build(source, document, false);
}

void CDailyMeasReport::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const int value = int(CommonFunc::ToLong(document.SourceValue(source).value_or("")));
    m_firstLoad = false;
    if (Is(name, "AllUserCtrl")) {
        RememberChoice(Change::User);
        m_shownUser = quint8(value);
        // Choosing a new user restarts the report at measurement 1.
        m_shownDay = 1;
        document.SetValue("day", "1");
    } else if (Is(name, "day")) {
        RememberChoice(Change::Day);
        m_shownDay = value;
    }
    Build(source, document, false);
    // The user is published after Build, so a reverted choice is what becomes the shared current
    // user.
    ProcessState::SetCurrentUserId(m_shownUser);
}

void CDailyMeasReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    if (!UserExists(m_shownUser)) {
        m_shownUser = SmallestUserId();
        ProcessState::SetCurrentUserId(m_shownUser);
        document.SetValue("AllUserCtrl", QString::number(m_shownUser));
    }
    m_firstLoad = true;
    // The quiet flag means a background change with nothing to show gives no message.
    Build(source, document, true);
}

void CDailyMeasReport::Build(const PageSource& source, PageDocument& page, bool quiet) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Measurement Report - Korvel");
    if (m_firstLoad)
        TakeFirstChoice(source, page);
    // These are read after TakeFirstChoice, which may have rewritten both fields.
    const int user = PageNumber(page, "AllUserCtrl").value_or(0);
    const int number = PageNumber(page, "day").value_or(0);
    const MeasureUnits units = MeasureUnits::Of(user);
    page.SetInnerText("lUnit1", units.lengthsInCm ? "(cm)" : "(inches)");
    page.SetInnerText("rUnit1", units.lengthsInCm ? "(cm)" : "(inches)");
    page.SetInnerText("unit2", units.weightInKg ? "(kg)" : "(lbs)");

    const QString where = QString(" Where UserID = %1").arg(user);
    Open(kTable, where, where + " order by ID");
    // A number below 1 fetches nothing.
    const std::optional<CRow> row = number >= 1 ? FetchRow(number) : std::nullopt;
    if (!row) {
        if (!quiet)
            NotYetPerformed();
        if (m_lastChange != Change::None)
            RevertChoice(page);
        // An empty result makes the next build start again from the shared current user.
        m_firstLoad = true;
        return;
    }
    // The list of numbers is rebuilt only when a row was found, sized by that user's Count.
    page.ClearOptions("day");
    for (int n = 1; n <= Count(); ++n)
        page.AppendOption("day", QString::number(n), QString::number(n));
    page.SetValue("day", QString::number(number));
    page.SetInnerText("date", CommonFunc::ReportDate(row->Date(kDateColumn)));

    const Extra extra = ExtraOf(Connection(), row->Int(kIdColumn));
    const double weight = row->Real(kWeightColumn), fat = row->Real(kFatColumn);
    const double hips = row->Real(kHipsColumn);
    QStringList cells;
    for (int n = 0; n < kLengths; ++n)
        cells << Figure(units.LengthShown(row->Real(kFirstLengthColumn + n)));
    cells << Figure(units.WeightShown(weight)) << Figure(fat);
    // Lean and fat mass stay in pounds whatever the user's units.
    cells << Figure(weight - weight * fat * 0.01) << Figure(weight * fat * 0.01);
    // Height in whole inches is converted like the other lengths.
    for (double inches : {extra.forearm, extra.wrist, double(extra.height), extra.abdominals})
        cells << Figure(units.LengthShown(inches));
    // Hips of 0 show 0 instead of dividing by zero.
    cells << (hips == 0 ? QString("0") : Figure(row->Real(kWaistColumn) / hips));
    cells << Figure(BodyMassIndex(weight, extra.height));
    // There are twenty cells, filling measure1 to measure20: ten lengths, weight, fat, lean and
    // fat mass, four extras, the ratio and the index.
    for (int n = 0; n < cells.size(); ++n)
        page.SetInnerText(QString("measure%1").arg(n + 1), cells[n]);

    const QString note = CommonFunc::NoteToShow(row->Text(kNoteColumn)).remove(QChar(0));
    // The rows attribute sizes the note box to its text.
    page.SetAttribute("note", "rows", QString::number(CommonFunc::NoteRows(note)));
    page.SetValue("note", note);
}
