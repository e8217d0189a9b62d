/*
 * Drives the user setup page. CUserSetup's cursor on UserDB holds only the shown user, and that
 * user's birth date and salutation come from UserMoreInfoDB. The page field "save_move" marks
 * unsaved edits: Add, SelectChanged and BeforeUnload offer to save while it is "1", and a
 * successful Save clears it. Save reads and checks everything, then writes both tables in one
 * transaction and makes the saved user current in ProcessState. Delete and BackgroundChanged keep
 * the current user pointing at a user that exists.
 */
#include "UserDB.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "Statement.h"
#include "Transaction.h"
#include "UserRecords.h"

namespace {

// The name field of the combo box and the selector laid over it.
const char* const kNameField = "PFCombotxt_text";
const char* const kSelector = "AllUserCtrl";

// A missing attribute reads as an empty name, which Save refuses.
QString NameField(PageDocument& document) {
    return document.GetAttribute(kNameField, "value").value_or("");
}

void SetNameField(PageDocument& document, const QString& name) {
    document.SetAttribute(kNameField, "value", name);
}

int SelectedUser(PageDocument& document) {
    return int(CommonFunc::ToLong(document.GetValue(kSelector).value_or("")));
}

} // namespace

CUserSetup::CUserSetup() : CPageTable("UserDB", "") {}

QString CUserSetup::DefaultGoal() {
    return QString(7, ' ') + "I promise to train with care, eat with sense\n" + QString(18, ' ') +
           "and keep the plan I make for myself.\n\n" + QString(18, ' ') + "Yes, Yes,\n" + QString(7, ' ') +
           "I Will Definitely Do It!";
}

// Narrows the cursor to one row, so record navigation shows only that user; id 2 gives " where ID
// = 2".
void CUserSetup::OpenUser(int id) {
    Open("UserDB", QString(" where ID = %1").arg(id));
}

void CUserSetup::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" User Setup - Korvel");
    // The selector is filled before the cursor is opened on the current user; First then shows
    // that user, and the selector is set to match.
    FillUserSelector(source, document, true);
    OpenUser(ProcessState::CurrentUserId());
    First(source, document);
    document.SetValue(kSelector, QString::number(ProcessState::CurrentUserId()));
}

void CUserSetup::ShowRecord(PageDocument& document) {
    const std::optional<CRow> row = FetchRecord();
    if (!row)
        return;
    // Column 1 of a UserDB row is read as the ID, 2 as the name and 3 as the goal.
    SetNameField(document, row->Text(2));
    document.SetValue("user_goal", row->Text(3));

    CStatement more = OpenExtraStatement();
    if (!more.Execute("select * from UserMoreInfoDB where UserID = ?", {int(row->Int(1))}) || !more.Fetch())
        return; // no salutation or birth date kept: the fields keep what they showed
    const CRow info = more.ReadRow();
    // In UserMoreInfoDB, column 2 is the birth date and column 3 the salutation, which is shown in
    // the "gender" field.
    const QDate birth = info.Date(2);
    document.SetValue("gender", QString::number(info.Int(3)));
    ShowDate(document, birth);
}

void CUserSetup::Add(const PageSource& source, PageDocument& document) {
    // Yes saves, No drops the edits by clearing the flag, and Cancel leaves everything as it was.
    if (document.GetValue("save_move") == "1") {
        const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
        if (answer == Dialogs::Answer::Cancel)
            return;
        if (answer == Dialogs::Answer::Yes)
            Save(source, document);
        document.SetValue("save_move", "0");
    }
    // Refuses once the listed users reach kMaxUsers.
    if (UsersListed() > kMaxUsers - 1) {
        Messages::Inform("Sorry, No More Users Allowed! [Max 5]");
        return;
    }
    SetNameField(document, "");
    document.SetValue("user_goal", DefaultGoal());
    CPageTable::Add(source, document);
}

// Compares the names in code, ignoring case, so "anna" counts as taken when "Anna" exists. ownId
// is -1 while adding.
bool CUserSetup::NameTakenByAnother(const QString& name, int ownId) {
    CStatement names = OpenExtraStatement();
    names.Execute("select UserName from UserDB where ID <> ?", {ownId});
    while (names.Fetch())
        if (names.Text(1).value_or("").compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int CUserSetup::Save(const PageSource&, PageDocument& document) {
    // A missing "error_found" lets the save go on; any value other than "0" stops it.
    if (const auto error = document.GetValue("error_found"); error && *error != "0")
        return 1; // the page's own check has said why
    const bool adding = InAddMode();
    if (adding && UsersListed() > kMaxUsers - 1) {
        Messages::Inform("Sorry, No More Users Allowed! [Max 5]");
        return 1;
    }
    const QString name = NameField(document);
    if (name.isEmpty())
        return 1;

    // The page checks a new user's name against the list it shows; the program checks every save, so a
    // name can never be given twice (a new user could otherwise be saved under a chosen user's name).
    int ownId = -1;
    if (!adding) {
        // The shown row gives the user's own ID, which is left out of the duplicate check.
        const std::optional<CRow> shown = FetchRow(1);
        if (!shown)
            return 1;
        ownId = int(shown->Int(1));
    }
    if (NameTakenByAnother(name, ownId)) {
        Messages::Refuse("User name already present.\nPlease enter other name and try again.");
        return 1;
    }
    const QString goal = document.GetValue("user_goal").value_or("");
    if (name.size() > kMaxNameLength) {
        Messages::Inform(QString("User Name Too Large - [Max %1 chrs]").arg(kMaxNameLength));
        return 1;
    }
    if (goal.size() > kMaxGoalLength) {
        Messages::Inform(QString("User Goal Too Large - [Max %1 chrs]").arg(kMaxGoalLength));
        return 1;
    }
    // Everything is read from the page before anything is written.
    const std::optional<QDate> birth = DateOnPage(document);
    if (!birth) {
        RefuseUnreadableDate();
        return 1;
    }
    const int salutation = int(CommonFunc::ToLong(document.GetValue("gender").value_or("")));

    // The user and the details beside it are one record to the user: both rows or neither.
    CRecordValues values;
    values.Set("UserName", name).Set("Goal", goal);
    qint64 rowId = 0;
    int id = ownId;
    {
        // If the transaction did not start, stored is false and the failure is reported without
        // writing.
        CTransaction transaction(Connection());
        bool stored =
            transaction.IsActive() && (adding ? InsertRecord(values, &rowId) : UpdateRecord(CurrentRowId(), values));
        if (stored && adding) {
            // The cursor holds only the shown user, so a new user is found again by its row.
            id = int(OpenExtraStatement().ScalarInt("select ID from UserDB where rowid = ?", {rowId}).value_or(0));
        }
        stored = stored && StoreMoreInfo(id, *birth, salutation);
        if (!stored || !transaction.Commit()) {
            // Shows the failed write's status if a write failed, and otherwise the status of the
            // transaction.
            ReportWriteFailure("The user", LastWriteStatus().Ok() ? transaction.LastStatus() : LastWriteStatus());
            return 1;
        }
    }
    if (adding)
        RecordAdded();

    // Refills the selector, reopens the cursor on the saved user and makes that user current. Save
    // returns 0 on success and 1 on any refusal or failure.
    FillUserSelector({}, document, true);
    OpenUser(id);
    document.SetValue(kSelector, QString::number(id));
    ProcessState::SetCurrentUserId(quint8(id));
    document.SetValue("save_move", "0");
    return 0;
}

// Updates the details row when one exists for the user, and otherwise inserts one with UserID
// added. A false result makes Save report the failure and skip the commit.
bool CUserSetup::StoreMoreInfo(int id, const QDate& birth, int salutation) {
    CRecordValues values;
    values.Set("BirthDate", birth).Set("Salutation", salutation);
    CRecordValues where;
    where.Set("UserID", id);
    const bool kept =
        OpenExtraStatement().ScalarInt("select count(*) from UserMoreInfoDB where UserID = ?", {id}).value_or(0) > 0;
    if (kept)
        return UpdateWhere("UserMoreInfoDB", values, where);
    values.Set("UserID", id);
    return InsertInto("UserMoreInfoDB", values);
}

void CUserSetup::SelectChanged(const PageSource& source, PageDocument& document) {
    // Only changes of the user selector are handled; other selects are ignored.
    if (!IsNamed(document.SourceName(source), kSelector))
        return;
    const QString selected = document.SourceValue(source).value_or("");
    if (document.GetValue("save_move") == "1") {
        const std::optional<CRow> left = FetchRecord();
        // Choosing in the selector has already put the chosen user's name into the field; what was typed
        // there for the left user is what the combo box kept.
        const QString chosenName = NameField(document);
        // If the combo box kept nothing, the left user's stored name is used, or the chosen name
        // when no row can be fetched.
        const QString typed = TypedBeforeChoice(document, kNameField).value_or(left ? left->Text(2) : chosenName);
        auto showLeft = [&] {
            if (left)
                document.SetValue(kSelector, QString::number(left->Int(1)));
            SetNameField(document, typed);
        };
        const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
        if (answer == Dialogs::Answer::Cancel) {
            // Cancel puts the selector and the name field back on the left user's unsaved edit.
            showLeft();
            return;
        }
        if (answer == Dialogs::Answer::Yes) {
            // Restored before Save so that Save reads the left user's typed name; the cursor still
            // holds the left user.
            showLeft();
            if (Save(source, document) != 0)
                return; // refused: the left user stays with what was typed, still unsaved
        }
        // After a successful save or a No, the page shows the chosen user again and nothing is
        // marked unsaved.
        document.SetValue(kSelector, selected);
        SetNameField(document, chosenName);
        document.SetValue("save_move", "0");
    }
    const int id = int(CommonFunc::ToLong(selected));
    OpenUser(id);
    ShowRecord(document);
    ProcessState::SetCurrentUserId(quint8(id));
}

void CUserSetup::Delete(const PageSource& source, PageDocument& document) {
    if (document.GetValue(kSelector).value_or("").isEmpty())
        return;
    const int id = SelectedUser(document);
    CStatement user = OpenExtraStatement();
    // The name and attribute are read with a statement of their own, and its cursor is closed
    // before the delete runs.
    const bool found = user.Execute("select UserName, Attribute from userdb where ID = ?", {id}) && user.Fetch();
    const QString name = found ? user.Text(1).value_or("") : QString();
    const qint64 attribute = found ? user.Int(2).value_or(0) : 0;
    user.CloseCursor();
    if (NameField(document).isEmpty() || !found)
        return;
    // User 1 can never be deleted.
    if (id == 1) {
        Messages::Refuse(QString("You can not delete \"%1\" User ").arg(name));
        return;
    }
    // Only a user whose attribute is the character 'N' can be deleted here.
    if (attribute != 'N') {
        Messages::Refuse(QString("You can not delete \"%1\" User. Please delete it from Palm handheld.").arg(name));
        return;
    }
    const QString question =
        QString("Do You Want To Delete User \"%1\" And All It's Record From The Application").arg(name);
    if (Messages::Ask(question, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    if (!DeleteUserData(*this, id, true)) {
        Messages::Refuse(QString("The user \"%1\" was not deleted: %2").arg(name, LastWriteStatus().Text()));
        return;
    }
    // Reopens the cursor over all users, so First shows the first remaining one.
    Open("UserDB", "");
    FillUserSelector(source, document, true);
    // If the deleted user was current, user 1 becomes current when it exists, and otherwise the
    // smallest remaining ID.
    if (ProcessState::CurrentUserId() == id)
        ProcessState::SetCurrentUserId(UserExists(1) ? 1 : SmallestUserId());
    First(source, document);
    if (const std::optional<CRow> shown = FetchRecord())
        document.SetValue(kSelector, QString::number(shown->Int(1)));
}

// flag 0 offers Yes and No, and any other flag adds Cancel. Cancel or a refused save leaves
// "save_move" set.
void CUserSetup::BeforeUnload(const PageSource& source, PageDocument& document, int flag) {
    if (CommonFunc::ToLong(document.GetValue("save_move").value_or("")) == 0)
        return;
    const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes",
                                                 flag == 0 ? Dialogs::Buttons::YesNo : Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Yes) {
        if (Save(source, document) == 0)
            document.SetValue("save_move", "0");
    } else if (answer == Dialogs::Answer::No) {
        document.SetValue("save_move", "0");
    }
}

void CUserSetup::BackgroundChanged(const PageSource& source, PageDocument& document) {
    // If the current user no longer exists, the smallest ID becomes current before the page is
    // loaded again.
    if (!UserExists(ProcessState::CurrentUserId())) {
        ProcessState::SetCurrentUserId(SmallestUserId());
        document.SetValue(kSelector, QString::number(ProcessState::CurrentUserId()));
    }
    Load(source, document);
}
