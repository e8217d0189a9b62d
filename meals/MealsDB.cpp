// The meal catalogue page: showing, choosing, adding and saving meals.
#include "MealsDB.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "Statement.h"

#include <cmath>

namespace {

const char* const kTable = "MealsSetupDB";
const char* const kNameField = "PFCombotxt_text";
const char* const kList = "AllUserCtrl";
// What the name box held when the user chose in the list (the page keeps it just before the combo box
// puts the chosen name in).
const char* const kNameBeforeChoice = "name_before_choice";
const char* const kUsdaRefusal = "First uncheck 'USDA Nutritional Database' box";

int KindOf(const QString& text) {
    return CommonFunc::ToLong(text) == CMealSetup::Supplement ? CMealSetup::Supplement : CMealSetup::Regular;
}

QString KindFilter(int kind) {
    return QString(" where category = %1").arg(kind);
}

// A value as the 32-bit column keeps it. What cannot be kept as a number there reads as 0, as text does.
double StoredValue(const QString& text) {
    const float value = float(CommonFunc::ToDouble(text));
    return std::isfinite(value) ? double(value) : 0.0;
}

} // namespace

CMealSetup::CMealSetup() : CPageTable(kTable, " where category = 0") {}

const QStringList& CMealSetup::ValueFields() {
    static const QStringList fields{"calories",      "total_fat", "saturated_fat", "sugar",       "cholesterol",
                                    "dietary_fiber", "potassium", "sodium",        "total_carbs", "protein"};
    return fields;
}

bool CMealSetup::InUsdaMode(PageDocument& document) {
    return document.GetValue("blnUSDA").value_or("0") == "1";
}

int CMealSetup::KindOnPage(PageDocument& document) {
    return KindOf(document.GetValue("type").value_or(""));
}

QString CMealSetup::NameField(PageDocument& document) {
    return document.GetAttribute(kNameField, "value").value_or("");
}

void CMealSetup::SetNameField(PageDocument& document, const QString& name) {
    document.SetAttribute(kNameField, "value", name);
}

void CMealSetup::SetValueFields(PageDocument& document, const QStringList& texts) {
    for (int n = 0; n < ValueFields().size(); ++n)
        document.SetValue(ValueFields()[n], texts.value(n));
}

QStringList CMealSetup::ValueTexts(const CRow& row) {
    QStringList texts;
    for (int n = 0; n < ValueFields().size(); ++n)
        texts << QString::number(row.Real(3 + n), 'f', 2);
    return texts;
}

void CMealSetup::OpenKind(int kind) {
    m_shownKind = kind;
    Open(kTable, KindFilter(kind));
}

void CMealSetup::FillMealList(PageDocument& document, int kind) {
    document.ClearOptions(kList);
    CStatement meals = OpenExtraStatement();
    // Names in the order a person reads a list, whatever their letter case; equal names by age.
    meals.Execute("Select ID, MEAL, Category from MealsSetupDB" + KindFilter(kind) +
                  " order by meal collate nocase, ID");
    for (int n = 0; meals.Fetch(); ++n) {
        const CRow row = meals.ReadRow();
        document.InsertOptionWithAttributes(kList, row.Text(2).left(kListedNameLength), QString::number(row.Int(1)), n,
                                            {{"Category", QString::number(row.Int(3))}});
    }
}

void CMealSetup::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Meal Setup - Korvel");
    OpenKind(Regular);
    FillMealList(document, Regular);
    FillFoodList(document, document.GetValue("usda_category").value_or(""));
    First(source, document);
    // Run again while the food table is shown (outside changes), the values are the chosen food's.
    if (InUsdaMode(document))
        ShowFood(document);
}

void CMealSetup::BackgroundChanged(const PageSource& source, PageDocument& document) {
    Load(source, document);
}

void CMealSetup::ShowRecord(PageDocument& document) {
    const std::optional<CRow> row = FetchRecord();
    if (!row)
        return;
    SetNameField(document, row->Text(2));
    document.SetValue(kList, QString::number(row->Int(1)));
    document.SetValue("type", QString::number(row->Int(14)));
    if (InUsdaMode(document))
        return; // the values show the chosen food
    SetValueFields(document, ValueTexts(*row));
    document.SetValue("note", CommonFunc::NoteToShow(row->Text(13)));
}

bool CMealSetup::SaveAnswered(const PageSource& source, PageDocument& document) {
    // The page's own check ran for the last click of Save, not for this save: its verdict is stale.
    document.SetValue("error_found", "0");
    return Save(source, document) == 0;
}

bool CMealSetup::OfferSave(const PageSource& source, PageDocument& document, bool kindChange, const QString& chosen) {
    if (document.GetValue("save_move") != "1")
        return true;
    const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::No) {
        document.SetValue("save_move", "0");
        return true;
    }
    // The edits belong to the meal and kind the page showed before the choice. A new meal has no row
    // yet: the list then chooses nothing. The name is the one the user left in the box.
    const std::optional<CRow> edited = InAddMode() ? std::nullopt : FetchRecord();
    const QString chosenName = NameField(document);
    const QString editedName =
        kindChange ? QString() : document.GetValue(kNameBeforeChoice).value_or(edited ? edited->Text(2) : QString());
    auto restore = [&] {
        if (kindChange) {
            document.SetValue("type", QString::number(m_shownKind));
            return;
        }
        document.SetValue(kList, edited ? QString::number(edited->Int(1)) : QString());
        SetNameField(document, editedName);
    };
    restore();
    // A refused save keeps the edits on the page, to be put right or saved later.
    if (answer == Dialogs::Answer::Cancel || !SaveAnswered(source, document))
        return false;
    if (kindChange) {
        document.SetValue("type", chosen);
    } else {
        document.SetValue(kList, chosen);
        SetNameField(document, chosenName);
    }
    document.SetValue("save_move", "0");
    return true;
}

void CMealSetup::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const QString chosen = document.SourceValue(source).value_or("");
    // The food table's lists exist only in USDA mode, where nothing of the catalogue is edited or
    // saved: they only change the values shown.
    if (IsNamed(name, "usdacoll")) {
        ShowFood(document);
        return;
    }
    if (IsNamed(name, "usda_category")) {
        FillFoodList(document, chosen);
        ShowFood(document);
        return;
    }
    const bool kindChange = IsNamed(name, "type");
    if (!kindChange && !IsNamed(name, kList))
        return;
    if (!OfferSave(source, document, kindChange, chosen))
        return;
    if (kindChange) {
        const int kind = KindOf(chosen);
        OpenKind(kind);
        FillMealList(document, kind);
        First(source, document); // an empty kind leaves the fields as they were, ready for a new meal
        return;
    }
    m_shownKind = KindOnPage(document);
    Open(kTable, QString(" where ID = %1 AND category = %2").arg(CommonFunc::ToLong(chosen)).arg(m_shownKind));
    ShowRecord(document);
}

void CMealSetup::Add(const PageSource& source, PageDocument& document) {
    if (InUsdaMode(document)) {
        Messages::Refuse(kUsdaRefusal);
        return;
    }
    if (document.GetValue("save_move") == "1") {
        const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
        if (answer == Dialogs::Answer::Cancel)
            return;
        if (answer == Dialogs::Answer::Yes && !SaveAnswered(source, document))
            return; // the edits stay on the page
        document.SetValue("save_move", "0");
    }
    SetValueFields(document, QStringList(ValueFields().size(), "0"));
    SetNameField(document, "");
    document.SetValue("note", "");
    CPageTable::Add(source, document);
}

int CMealSetup::Save(const PageSource&, PageDocument& document) {
    if (InUsdaMode(document)) {
        Messages::Refuse(kUsdaRefusal);
        return 1;
    }
    if (document.GetValue("error_found").value_or("0") != "0")
        return 1; // the page's own check has said why
    const QString name = NameField(document);
    if (name.isEmpty())
        return 1;
    if (name.trimmed().isEmpty()) {
        // Only a save the page did not check gets here (the answer to a save question).
        Messages::Refuse("Please enter meal name and try again.");
        return 1;
    }
    if (name.size() > kMaxNameLength) {
        Messages::Inform(QString("Meal Name Too Large - [Max %1 chrs]").arg(kMaxNameLength));
        return 1;
    }
    CRecordValues values;
    values.Set("meal", name);
    for (const QString& field : ValueFields())
        values.Set(field, StoredValue(document.GetValue(field).value_or("")));
    const QString note = document.GetValue("note").value_or("");
    if (note.toUtf8().size() >= kNoteColumnBytes) {
        Messages::Inform("Note too large");
        return 1;
    }
    const int kind = KindOnPage(document);
    values.Set("Note", note).Set("category", kind); // the catalogue keeps an empty note empty

    qint64 rowId = 0;
    if (!WriteShownRecord(values, rowId)) {
        Messages::Refuse("Error While Save. Please try again.");
        return 1;
    }
    ShowWritten(document, kind, rowId);
    document.SetValue("save_move", "0");
    return 0;
}

void CMealSetup::ShowWritten(PageDocument& document, int kind, qint64 rowId) {
    OpenKind(kind);
    FillMealList(document, kind);
    if (!MoveToRowId(rowId))
        return;
    if (const std::optional<CRow> row = FetchRow(Position()))
        document.SetValue(kList, QString::number(row->Int(1)));
}

void CMealSetup::BeforeUnload(const PageSource& source, PageDocument& document, int) {
    if (CommonFunc::ToLong(document.GetValue("save_move").value_or("")) == 0)
        return;
    const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes", Dialogs::Buttons::YesNo);
    if (answer == Dialogs::Answer::No || SaveAnswered(source, document))
        document.SetValue("save_move", "0");
}
