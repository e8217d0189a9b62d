#pragma once

#include "PageTable.h"

#include <QStringList>

// The meal catalogue page: one list of meals shared by every user, in two kinds (regular meals and
// supplements), each with ten nutrition values and a note. Meals are typed in, or copied one at a
// time from the read-only USDA food table, whose copied foods are marked so they are offered once.
class CMealSetup : public CPageTable {
public:
    enum Kind { Regular = 0, Supplement = 1 };
    static constexpr int kMaxNameLength = 100;
    // The note column holds 4096 bytes with the terminator.
    static constexpr int kNoteColumnBytes = 4096;
    // Longer names are cut in the lists; the whole name shows in the name box.
    static constexpr int kListedNameLength = 99;

    CMealSetup();

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Add(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;
    void CopyUsda(const PageSource& source, PageDocument& document) override;
    void UsdaButton(const PageSource& source, PageDocument& document) override;

    // The ten nutrition values: page input names and column names alike, in column order (columns 3
    // to 12 of both the catalogue and the food table).
    static const QStringList& ValueFields();

private:
    // --- The catalogue (MealsDB.cpp) ---
    void OpenKind(int kind);
    void FillMealList(PageDocument& document, int kind);
    // After a write: the cursor and the list show the kind again, standing on the written row.
    void ShowWritten(PageDocument& document, int kind, qint64 rowId);
    // Asks whether to keep the edits before the page shows another meal or kind; false when the page is
    // to stay on the edited meal (Cancel, or a save that was refused).
    bool OfferSave(const PageSource& source, PageDocument& document, bool kindChange, const QString& chosen);
    // Save on the user's Yes to a save question; true when the meal was stored.
    bool SaveAnswered(const PageSource& source, PageDocument& document);

    // --- The food table (MealsDBFoods.cpp) ---
    void FillFoodList(PageDocument& document, const QString& group);
    int FoodsLeft(const QString& group);
    void ShowFood(PageDocument& document);
    // Writes the catalogue row and the food's mark in one transaction; false when neither was written.
    bool CopyFood(const CRow& food, int kind, qint64* rowId);
    void SelectFoodAfter(PageDocument& document, const QString& group, int foodId);

    static bool InUsdaMode(PageDocument& document);
    // The kind `type` shows: anything but a supplement is a regular meal.
    static int KindOnPage(PageDocument& document);
    static QString NameField(PageDocument& document);
    static void SetNameField(PageDocument& document, const QString& name);
    static void SetValueFields(PageDocument& document, const QStringList& texts);
    static QStringList ValueTexts(const CRow& row);

    int m_shownKind = Regular; // the kind the cursor and the meal list show
};
