#pragma once

#include "Dialogs.h"
#include "PageTable.h"

#include <optional>
#include <span>
#include <vector>

// One line of a sheet's field table: a page element and the part of the record it shows.
struct SheetField {
    enum class Kind {
        // The record's date, as select values.
        Month,
        Year,
        Day,
        Number,  // the select "MeasureNo": the cursor position, not a record field
        User,    // the select "AllUserCtrl": the record's owner
        Measure, // a text input holding a decimal number of at least 0, shown with two decimals
        Choice,  // a select holding a small integer
        Hour,    // a time column on the page's 12-hour clock: hours 1 to 12,
        Minute,  // minutes 0 to 59,
        AmPm,    // and "AM" or "PM"
    };
    const char* element;
    Kind kind;
    int column = 0; // 1-based table column (Measure, Choice and the time parts)
    const char* columnName = nullptr;
    const char* blank = nullptr; // what a new record shows; null: the page keeps what it has
};

// What sets one entry sheet apart from the other: its table, its page wording and its field table.
struct EntrySheetTraits {
    const char* table;
    const char* title;                        // the main window title while the page is shown
    const char* what;                         // the record in a failure message ("The vital measurement")
    std::span<const SheetField> fields;       // after the date and selects, in the order the page is filled
    std::span<const char* const> zeroColumns; // spare columns the desktop always writes 0
    int noteColumn;
};

// A sheet of one user's entries, one per occasion, numbered in ID order and navigated by the select
// "MeasureNo" ("of" the count in "tot_meas"). Both the vital measurement sheet and the sleep sheet are
// this one flow over their own field tables: filling the page, reading it back, and the questions
// before anything unsaved is left.
class CEntrySheet : public CPageTable {
public:
    explicit CEntrySheet(const EntrySheetTraits& traits);

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Add(const PageSource& source, PageDocument& document) override;
    void First(const PageSource& source, PageDocument& document) override;
    void Cancel(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    quint8 User() const { return m_user; }

    // Longest note a record keeps.
    static constexpr int kMaxNote = 65535;

private:
    void OpenRows();
    void FillPage(PageDocument& document, const CRow& row);
    // A new record numbered `number` (of as many), dated today, with the field table's blank values.
    void ShowBlank(PageDocument& document, int number);
    void ShowNumbers(PageDocument& document, int count, int selected);
    // The page as the columns of a write; false (after saying why) when something on it cannot be stored.
    bool ReadPage(PageDocument& document, CRecordValues& values);
    // Shows the row at the position again; without one, the start page (toStartPage) or nothing.
    void Reload(PageDocument& document, bool toStartPage);
    // Asks about unsaved changes (none: no answer) and saves on Yes. A Yes whose save failed answers
    // Cancel: the edits stay on the page. `chosenUser`: the user selector already shows another user,
    // whose value goes back after the record was saved under its own.
    std::optional<Dialogs::Answer> ConfirmSave(const PageSource& source, PageDocument& document,
                                               Dialogs::Buttons buttons,
                                               const std::optional<QString>& chosenUser = std::nullopt);
    void GoToStartPage();

    const EntrySheetTraits& m_traits;
    // Every sheet's date, number and user selects, then the sheet's own fields.
    std::vector<SheetField> m_fields;
    quint8 m_user = 0;
};
