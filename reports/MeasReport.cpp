/*
 * Builds the measurement report for the user and number chosen on the page: unit labels follow the
 * user's settings, the user's measurements are opened in ID order and the chosen one is fetched by
 * its position. Its values, those kept beside it in MeasExtDB and the values derived from them
 * fill measure1 onwards in a fixed order, then the note. A number that finds no row goes to
 * NothingToShow, which reports it unless quiet and restores the earlier choice.
 */
#include "MeasReport.h"

#include "CommonFunc.h"
#include "MeasureUnits.h"
#include "MeasurementTables.h"
#include "Statement.h"

#include <cmath>

namespace {

const char* const kTable = "MeasurementDB";

QString Figure(double value) {
    return QString::asprintf("%.3f", value);
}

// The values kept beside a measurement, in inches; zeros when it has none.
struct Extra {
    int height = 0;
    double abdominals = 0, forearm = 0, wrist = 0;
};

// Reads on a separate statement over the same connection with the ID bound as a parameter; a
// failed query or a missing row leaves all zeros.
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

double CDailyMeasReport::BodyMassIndex(double pounds, int inches) {
    if (inches == 0)
        return 0;
    // For example, 180 lb at 70 in gives 180 / 4900 * 703 = 25.82, so whole 25 and tenth 8, which
    // returns 25.8.
    const double index = pounds / (double(inches) * inches) * 703;
    const double whole = std::floor(index);
    const int tenth = int((index - whole) * 10);
    // Guards against a floating-point remainder that rounds up to a full unit.
    return tenth >= 10 ? whole + 1 : whole + tenth / 10.0;
}

void CDailyMeasReport::BuildReport(const PageSource& source, PageDocument& page, bool quiet) {
    BeginBuild(source, page, " Measurement Report - Korvel");
    const int user = PageNumber(page, "AllUserCtrl").value_or(0);
    const int number = PageNumber(page, "day").value_or(0);
    const MeasureUnits units = MeasureUnits::Of(user);
    page.SetInnerText("lUnit1", units.lengthsInCm ? "(cm)" : "(inches)");
    page.SetInnerText("rUnit1", units.lengthsInCm ? "(cm)" : "(inches)");
    page.SetInnerText("unit2", units.weightInKg ? "(kg)" : "(lbs)");

    const QString where = QString(" Where UserID = %1").arg(user);
    Open(kTable, where, where + " order by ID");
    // A number of 0 or below is not fetched.
    const std::optional<CRow> row = number >= 1 ? FetchRow(number) : std::nullopt;
    if (!row) {
        NothingToShow(page, quiet);
        return;
    }
    page.ClearOptions("day");
    for (int n = 1; n <= Count(); ++n)
        page.AppendOption("day", QString::number(n), QString::number(n));
    page.SetValue("day", QString::number(number));
    page.SetInnerText("date", CommonFunc::ReportDate(row->Date(MeasurementColumns::Date)));

    const Extra extra = ExtraOf(Connection(), row->Int(MeasurementColumns::Id));
    const double weight = row->Real(MeasurementColumns::Weight), fat = row->Real(MeasurementColumns::Fat);
    const double hips = row->Real(MeasurementColumns::Hips);
    QStringList cells;
    // The order sets the cell numbers: lengths, then weight, fat percentage, lean mass, fat mass,
    // forearm, wrist, height, abdominals, waist over hips and the index.
    for (int n = 0; n < MeasurementColumns::Lengths; ++n)
        cells << Figure(units.LengthShown(row->Real(MeasurementColumns::FirstLength + n)));
    cells << Figure(units.WeightShown(weight)) << Figure(fat);
    // Lean and fat mass stay in pounds whatever the user's units.
    cells << Figure(weight - weight * fat * 0.01) << Figure(weight * fat * 0.01);
    for (double inches : {extra.forearm, extra.wrist, double(extra.height), extra.abdominals})
        cells << Figure(units.LengthShown(inches));
    // A zero hips value shows "0" instead of dividing by zero.
    cells << (hips == 0 ? QString("0") : Figure(row->Real(MeasurementColumns::Waist) / hips));
    // The index is computed from the stored pounds and inches, not from the units shown.
    cells << Figure(BodyMassIndex(weight, extra.height));
    for (int n = 0; n < cells.size(); ++n)
        page.SetInnerText(QString("measure%1").arg(n + 1), cells[n]);

    const QString note = CommonFunc::NoteToShow(row->Text(MeasurementColumns::Note)).remove(QChar(0));
    page.SetAttribute("note", "rows", QString::number(CommonFunc::NoteBoxRows(note)));
    page.SetValue("note", note);
}
