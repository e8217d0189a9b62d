// The meal catalogue page's food table: a food group's foods not yet copied, one food's values, and the
// copy of a food into the catalogue.
#include "MealsDB.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "Statement.h"
#include "Transaction.h"

namespace {

const char* const kFoods = "usdacoll";
// Food groups are four-digit text codes with their leading zero ("0100"): always bound as text, so the
// comparison is one of texts.
const char* const kFoodsOfGroup = " from USDADB where isAdded = 0 and category = ?";

} // namespace

void CMealSetup::FillFoodList(PageDocument& document, const QString& group) {
    document.ClearOptions(kFoods);
    CStatement foods = OpenExtraStatement();
    foods.Execute(QString("Select ID, MEAL") + kFoodsOfGroup + " order by id", {group});
    QString first;
    while (foods.Fetch()) {
        const QString id = QString::number(foods.Int(1).value_or(0));
        document.AppendOption(kFoods, foods.Text(2).value_or("").left(kListedNameLength), id);
        if (first.isEmpty())
            first = id;
    }
    document.SetValue(kFoods, first);
}

int CMealSetup::FoodsLeft(const QString& group) {
    CStatement count = OpenExtraStatement();
    return int(count.ScalarInt(QString("select count(*)") + kFoodsOfGroup, {group}).value_or(0));
}

void CMealSetup::ShowFood(PageDocument& document) {
    const int id = int(CommonFunc::ToLong(document.GetValue(kFoods).value_or("")));
    CStatement food = OpenExtraStatement();
    if (food.Execute("select * from USDADB where id = ?", {id}) && food.Fetch())
        SetValueFields(document, ValueTexts(food.ReadRow()));
    else
        SetValueFields(document, QStringList(ValueFields().size(), "0.00"));
    document.SetValue("note", "");
}

void CMealSetup::UsdaButton(const PageSource&, PageDocument& document) {
    if (InUsdaMode(document)) {
        if (FoodsLeft(document.GetValue("usda_category").value_or("")) > 0) {
            ShowFood(document);
        } else {
            SetValueFields(document, QStringList(ValueFields().size()));
            document.SetValue("note", "");
        }
        return;
    }
    // Back to the catalogue: a meal begun before the food table was shown is given up for the stored
    // one, unless there is none to show (then the page stays ready for a new meal).
    if (Count() > 0)
        LeaveAddMode();
    ShowRecord(document);
}

void CMealSetup::CopyUsda(const PageSource&, PageDocument& document) {
    const QString group = document.GetValue("usda_category").value_or("");
    if (FoodsLeft(group) == 0) {
        Messages::Inform("No USDA food is remained to be added.");
        SetValueFields(document, QStringList(ValueFields().size()));
        document.SetValue("note", "");
        return;
    }
    const int foodId = int(CommonFunc::ToLong(document.GetValue(kFoods).value_or("")));
    const int kind = KindOnPage(document);
    std::optional<CRow> food;
    {
        CStatement read = OpenExtraStatement();
        if (read.Execute("select * from USDADB where id = ?", {foodId}) && read.Fetch())
            food = read.ReadRow();
    }
    if (!food || food->Bool(18))
        return; // nothing chosen, or the food was copied already
    qint64 rowId = 0;
    if (!CopyFood(*food, kind, &rowId)) {
        Messages::Refuse("Error While Save. Please try again.");
        return;
    }

    // The copy does not end a new meal the user had begun.
    const bool adding = InAddMode();
    SetNameField(document, food->Text(2));
    ShowWritten(document, kind, rowId);
    if (adding)
        EnterAddMode();
    SelectFoodAfter(document, group, foodId);
    ShowFood(document);
}

bool CMealSetup::CopyFood(const CRow& food, int kind, qint64* rowId) {
    CTransaction transaction(Connection());
    if (!transaction.IsActive())
        return false;
    CRecordValues values;
    values.Set("meal", food.Text(2));
    for (int n = 0; n < ValueFields().size(); ++n)
        values.Set(ValueFields()[n], double(float(food.Real(3 + n))));
    values.Set("Note", QString()).Set("category", kind); // a copied food comes without a note
    if (!InsertRecord(values, rowId))
        return false;
    if (!Execute("update usdadb set isAdded = 1 where id = ?", {int(food.Int(1))}))
        return false;
    return transaction.Commit();
}

void CMealSetup::SelectFoodAfter(PageDocument& document, const QString& group, int foodId) {
    // The copied food leaves the list; the food after it is the one chosen next (or, at the end of the
    // list, the one before it), so foods can be copied one after the other.
    CStatement next = OpenExtraStatement();
    std::optional<qint64> id =
        next.ScalarInt(QString("select min(ID)") + kFoodsOfGroup + " and ID > ?", {group, foodId});
    if (!id)
        id = next.ScalarInt(QString("select max(ID)") + kFoodsOfGroup + " and ID < ?", {group, foodId});
    document.RemoveSelectedOption(kFoods);
    if (id)
        document.SetValue(kFoods, QString::number(*id));
}
