// The measurement sheet's page: showing a row in the user's units and reading the page back.
#include "MeasurementDB.h"

#include "CommonFunc.h"
#include "MeasurementTables.h"
#include "Messages.h"
#include "Schema.h"

namespace {

// The ten lengths and the weight: page field and table column, in the table's order (columns 2..12).
struct Field {
    const char* page;
    const char* column;
};
// ShowRecord reads the columns by counting up from FirstLength, so each entry's position here
// fixes which column it shows. ReadRecord writes by the column names instead.
constexpr Field kValues[] = {
    {"left_thigh", "l_thigh"}, {"right_thigh", "r_thigh"}, {"left_arm", "l_arms"}, {"right_arm", "r_arms"},
    {"left_calf", "l_calf"},   {"right_calf", "r_calf"},   {"chest", "chest"},     {"waist", "waist"},
    {"neck", "neck"},          {"hips", "hips"},           {"weight", "weight"},
};
// These are in the same order as the abdominals, forearm and wrist values in ShowExtra, which
// pairs them with these names by index.
constexpr const char* kExtraFields[] = {"abdominals", "forearm", "wrist"};

// Weight is told apart by its page name. It alone goes through the weight units, and every other
// entry goes through the length units.
bool IsWeight(const Field& field) {
    return QLatin1String(field.page) == QLatin1String("weight");
}

// Always gives two decimals, so 31.5 becomes 31.50.
QString TwoDecimals(double value) {
    return QString::asprintf("%.2f", value);
}

// A field the page lacks is converted as an empty string.
double PageNumber(PageDocument& page, const char* name) {
    return CommonFunc::ToDouble(page.GetValue(name).value_or(""));
}

} // namespace

void CMeasurementSheet::ShowUnits(PageDocument& page) {
    page.SetValue("unit1", m_units.LengthUnit());
    page.SetValue("unit2", m_units.WeightUnit());
}

// When FetchRecord finds no row, nothing is shown and the page stays as it was. Otherwise the
// MeasureNo list is rebuilt as 1..Count (three rows give 1, 2, 3) and set to DisplayPosition
// before the fields are filled.
void CMeasurementSheet::ShowRecord(PageDocument& page) {
    const std::optional<CRow> row = FetchRecord();
    if (!row)
        return;
    const int count = Count();
    ClearSelect(page, "MeasureNo");
    for (int n = 1; n <= count; ++n)
        page.AppendOption("MeasureNo", QString::number(n), QString::number(n));
    page.SetValue("MeasureNo", QString::number(DisplayPosition()));

    ShowDate(page, row->Date(MeasurementColumns::Date));
    page.SetValue("AllUserCtrl", QString::number(row->Int(18)));
    int column = MeasurementColumns::FirstLength;
    for (const Field& field : kValues) {
        // Eleven reads, one per entry, cover the columns from FirstLength onward, with weight
        // taken last. Each stored value is converted into the user's units for display.
        const double stored = row->Real(column++);
        page.SetValue(field.page,
                      TwoDecimals(IsWeight(field) ? m_units.WeightShown(stored) : m_units.LengthShown(stored)));
    }
    // Fat is shown as stored, with no unit conversion.
    page.SetValue("fat", TwoDecimals(row->Real(MeasurementColumns::Fat)));
    // An empty note is stored as one blank; the handheld may end it with its terminating zero.
    const QString note = row->Text(MeasurementColumns::Note).remove(QChar(0));
    // The single blank that ReadRecord stores for an empty note shows as an empty field.
    page.SetValue("note", note == " " ? QString() : note);
    ShowExtra(page, row->Int(MeasurementColumns::Id));
    ShowSalutation(page);
    // The click comes after the row's values and extras are in place, so the derivation uses this
    // row.
    page.Click("unit2"); // the page works out the derived values
    page.SetValue("tot_meas", QString::number(count));
}

void CMeasurementSheet::ShowExtra(PageDocument& page, qint64 id) {
    Extra extra;
    CStatement statement = OpenExtraStatement();
    const bool found = statement.Execute("select * from MeasExtDB where MeasurementID = ?", {id}) && statement.Fetch();
    if (found) {
        const CRow row = statement.ReadRow();
        extra.height = int(row.Int(2));
        extra.abdominals = row.Real(3);
        extra.forearm = row.Real(4);
        extra.wrist = row.Real(5);
    }
    // Height is kept as whole inches, so 70 shows as 5 feet and 10 inches. With no MeasExtDB row
    // it shows 0 and 0.
    page.SetValue("height_feet_part", QString::number(extra.height / 12));
    page.SetValue("height_inch_part", QString::number(extra.height % 12));
    const double lengths[] = {extra.abdominals, extra.forearm, extra.wrist};
    for (int n = 0; n < 3; ++n)
        page.SetValue(kExtraFields[n], found ? TwoDecimals(m_units.LengthShown(lengths[n])) : QString("0.0"));
}

void CMeasurementSheet::ShowSalutation(PageDocument& page) {
    CStatement statement = OpenExtraStatement();
    const qint64 gender =
        statement.ScalarInt("select Salutation from UserMoreInfoDB where UserID = ?", {int(m_user)}).value_or(0);
    page.SetValue("gender", QString::number(gender));
    // A missing Salutation reads as 0 and shows Mr.; 1 shows Ms, and any other value shows Mrs.
    page.SetInnerText("genderdiv", gender == 0 ? "Mr." : gender == 1 ? "Ms" : "Mrs");
}

void CMeasurementSheet::ShowNewValues(PageDocument& page, const QDate& date) {
    ShowDate(page, date);
    for (const Field& field : kValues)
        page.SetValue(field.page, "0");
    page.SetValue("fat", "0");
    for (const char* name : kExtraFields)
        page.SetValue(name, "0");
    // A new measurement starts at a height of 4 feet 0 inches.
    page.SetValue("height_feet_part", "4");
    page.SetValue("height_inch_part", "0");
    page.SetValue("note", "");
}

std::optional<CRecordValues> CMeasurementSheet::ReadRecord(PageDocument& page) {
    const int year = int(CommonFunc::ToLong(page.GetValue("year").value_or("")));
    const int month = int(CommonFunc::ToLong(page.GetValue("month").value_or("")));
    const int day = int(CommonFunc::ToLong(page.GetValue("cday").value_or("")));
    const QDate date(year, month, day);
    // The date is checked first, so a day 31 in month 4 refuses the save before any other field is
    // read.
    if (!date.isValid()) {
        Messages::Refuse("The measurement was not saved: its date is not a date of the calendar.");
        return std::nullopt;
    }
    const QString note = page.GetValue("note").value_or("");
    // The limit counts UTF-8 bytes: a note of MemoSize - 1 bytes passes and one of MemoSize bytes
    // is refused. Letters outside ASCII take more than one byte each.
    if (note.toUtf8().size() >= Schema::MemoSize) {
        Messages::Refuse(QString("Note too large. [Max %1 chars.]").arg(Schema::MemoSize - 1));
        return std::nullopt;
    }
    CRecordValues values;
    values.Set("date", date);
    for (const Field& field : kValues) {
        const double shown = PageNumber(page, field.page);
        // Values are typed in the user's units and turned back into the stored units, column by
        // column.
        values.Set(field.column, IsWeight(field) ? m_units.WeightStored(shown) : m_units.LengthStored(shown));
    }
    values.Set("fat", PageNumber(page, "fat"));
    // An empty note is stored as one blank, which ShowRecord shows as empty again.
    values.Set("Note", note.isEmpty() ? QString(" ") : note);
    values.Set("UserID", int(m_user));
    return values;
}

std::optional<CMeasurementSheet::Extra> CMeasurementSheet::ReadExtra(PageDocument& page) {
    const char* fields[] = {"height_feet_part", "height_inch_part", "abdominals", "forearm", "wrist"};
    // If any of the five fields is empty, the whole result is nullopt, before anything is
    // converted.
    for (const char* name : fields)
        if (page.GetValue(name).value_or("").isEmpty())
            return std::nullopt;
    Extra extra;
    // The dereferences rely on the check above having found each value. For example, 5 feet and 10
    // inches give 70.
    extra.height = int(CommonFunc::ToLong(*page.GetValue("height_feet_part")) * 12 +
                       CommonFunc::ToLong(*page.GetValue("height_inch_part")));
    extra.abdominals = m_units.LengthStored(PageNumber(page, "abdominals"));
    extra.forearm = m_units.LengthStored(PageNumber(page, "forearm"));
    extra.wrist = m_units.LengthStored(PageNumber(page, "wrist"));
    return extra;
}
