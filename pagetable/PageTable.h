#pragma once

#include "PageDocument.h"
#include "TableCursor.h"

#include <QString>

#include <optional>

// The binding of a table cursor to the page it serves: the base of every page controller. The cursor
// (CTableCursor, in the data layer) knows the rows; this layer fills the page from them and runs the page
// operations the dispatcher calls, in the declaration order the dispatcher was designed around. What a
// failed write shows is decided here and in the controllers, never in the data layer: a write the missing
// database file stops says so in the "Korvel" error box, once for every stopped write.
class CPageTable : public CTableCursor {
public:
    using CTableCursor::CTableCursor;

    virtual void ShowRecord(PageDocument& document);
    virtual int Save(const PageSource& source, PageDocument& document);
    virtual void UpdateNavButtons(PageDocument& document);
    virtual void Add(const PageSource& source, PageDocument& document);
    virtual void First(const PageSource& source, PageDocument& document);
    virtual void Prev(const PageSource& source, PageDocument& document);
    virtual void Next(const PageSource& source, PageDocument& document);
    virtual void Last(const PageSource& source, PageDocument& document);
    virtual void Delete(const PageSource& source, PageDocument& document);
    virtual void Cancel(const PageSource& source, PageDocument& document);
    virtual void SelectChanged(const PageSource& source, PageDocument& document);
    virtual void Load(const PageSource& source, PageDocument& document);
    virtual void BeforeUnload(const PageSource& source, PageDocument& document, int flag);
    virtual void BackgroundChanged(const PageSource& source, PageDocument& document);
    virtual void Browse(const PageSource& source, PageDocument& document);
    virtual void Show(const PageSource& source, PageDocument& document);
    virtual void PrevPage(const PageSource& source, PageDocument& document);
    virtual void NextPage(const PageSource& source, PageDocument& document);
    virtual void DelImg(const PageSource& source, PageDocument& document);
    virtual void Restore(const PageSource& source, PageDocument& document);
    virtual void View(const PageSource& source, PageDocument& document);
    virtual void CopyUsda(const PageSource& source, PageDocument& document);
    virtual void UsdaButton(const PageSource& source, PageDocument& document);
    virtual void CreateNewCycle(const PageSource& source, PageDocument& document);
    virtual void RadioSim(const PageSource& source, PageDocument& document);
    virtual void RemoveFromInterval(const PageSource& source, PageDocument& document);
    virtual void AddToInterval(const PageSource& source, PageDocument& document);
    // The Export / Import page's two buttons.
    virtual void Export(const PageSource& source, PageDocument& document);
    virtual void Import(const PageSource& source, PageDocument& document);

    // Shows the source's "value" in the "Korvel" error box (the page's vc_msg element).
    void ShowMessage(const PageSource& source, PageDocument& document);

    // --- Page helpers --------------------------------------------------------------------------------

    // Fills "AllUserCtrl" with every user (short names) and makes the smallest user current if none is.
    // The user setup page shows every name in full (fullNames).
    void FillUserSelector(const PageSource& source, PageDocument& document, bool fullNames = false);
    // Adds one user option before position 1, appended while the list holds fewer than two (the list
    // shows u1, u4, u3, u2 for users read as u1..u4). Names of 21 or more characters show as their first
    // 15 and "..", unless full is set. The caller has made sure the page has "AllUserCtrl".
    void AddUserOption(PageDocument& document, const QString& name, int id, bool full);
    // Removes every option of the select; returns how many there were.
    int ClearSelect(PageDocument& document, const QString& name);
    // Gives "cday" the days of the month chosen in "month" and "year" ("01" .. "31", values 1 .. 31).
    void FillDaySelect(PageDocument& document);
    // Shows a date in the selects "month", "year" and "cday"; a year the list lacks is added to it. An
    // invalid date writes nothing.
    void ShowDate(PageDocument& document, const QDate& date);
    // The date the three selects hold; nullopt when they are missing or hold no real date.
    static std::optional<QDate> DateOnPage(PageDocument& document);
    // The refusal of a save whose page date cannot be read.
    static void RefuseUnreadableDate();
    int UsersListed() const { return m_usersListed; }
    // The text a combo box's field held before the last choice in its list put the chosen name there:
    // what the user typed for the record being left. No value when the field does not keep it.
    static std::optional<QString> TypedBeforeChoice(PageDocument& document, const QString& field);

    // Fills the select "day" with the user's days of that type, in ascending order.
    void FillWorkoutDaySelect(PageDocument& page, quint8 type, quint8 user) const;
    // Fills the select "status" with the two words of the category (1 actual, else plan).
    static void FillStatusSelect(PageDocument& page, quint8 category);

    // --- Failed writes -------------------------------------------------------------------------------

    using CTableCursor::StoreRecord;
    // StoreRecord; on failure, when what is not empty, the "Korvel" error box says "<what> was not
    // saved." with the driver's reason.
    bool StoreRecord(const CRecordValues& values, const QString& what);
    void ReportWriteFailure(const QString& what) { ReportWriteFailure(what, LastWriteStatus()); }
    // "<what> was not saved." with the reason of that status, in the "Korvel" error box.
    static void ReportWriteFailure(const QString& what, const Odbc::Status& status);

protected:
    void WriteStopped(const QString& reason) override;

private:
    quint8 m_usersListed = 0;
};

// Base of the report and chart controllers: shows no row and never stores.
class CReportTable : public CPageTable {
public:
    using CPageTable::CPageTable;
    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;

protected:
    // The user list filled ("AllUserCtrl") and set to the user every page shares, which it answers; the list
    // makes the smallest user the shared one while there is none yet.
    quint8 ShowSharedUser(const PageSource& source, PageDocument& document);
};
