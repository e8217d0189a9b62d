/*
 * Runs the exercise catalogue page. The group and muscle selectors produce one filter, which both
 * fills the exercise list and opens the cursor on the same rows. m_shown remembers the selection
 * on display: the selector already holds its new value when a change arrives, so the edits can be
 * saved under the old one. OfferSave restores the old page values around that save and then
 * reapplies the choice. A save_move value of "1" marks unsaved edits; selector changes, Add and
 * BeforeUnload all check it, and a successful save clears it.
 */
#include "ExSetupDb.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "Statement.h"

namespace {

const char* const kNameField = "PFCombotxt_text";
const char* const kList = "AllUserCtrl";

// A field the page does not have reads as empty text before it is converted.
int IntValue(PageDocument& document, const char* name) {
    return int(CommonFunc::ToLong(document.GetValue(name).value_or("")));
}

} // namespace

CExSetupDb::CExSetupDb() : CPageTable("ExSetupDB", " where ExGroup = 0 AND ExMuscle = 0") {}

QStringList CExSetupDb::MuscleNames(int group) {
    switch (group) {
    case UpperBody:
        return {"Chest", "Shoulders", "Back", "Triceps", "Biceps"};
    case LowerBody:
        return {"Quadriceps", "Hamstrings", "Calves", "Abdominals"};
    default:
        return {};
    }
}

CExSetupDb::Selection CExSetupDb::PageSelection(PageDocument& document) const {
    Selection selection;
    selection.group = IntValue(document, "ExGroup");
    // Aerobics has no muscle groups, so its muscle is always 0, whatever the muscle selector
    // holds.
    selection.muscle = selection.group == Aerobics ? 0 : IntValue(document, "ExMuscle");
    return selection;
}

QString CExSetupDb::FilterOf(const Selection& selection, const char* where) {
    // Group 1, muscle 2 with the default gives " where ExGroup = 1  and ExMuscle = 2"; aerobics
    // gives " where ExGroup = 2 " with no muscle term.
    QString filter = QString("%1 ExGroup = %2 ").arg(where).arg(selection.group);
    if (selection.group != Aerobics)
        filter += QString(" and ExMuscle = %1").arg(selection.muscle);
    return filter;
}

void CExSetupDb::FillExerciseList(PageDocument& document, const QString& filter) {
    document.ClearOptions(kList);
    CStatement exercises = OpenExtraStatement();
    // The row positions used below follow this select list: 1 is ID, 2 is group, 3 is muscle and 4
    // is name.
    exercises.Execute("Select ID, ExGroup, ExMuscle, ExName from ExSetupDB " + filter + " order by ExName desc");
    // Each row goes to the top, so the list reads in ascending name order.
    while (exercises.Fetch()) {
        const CRow row = exercises.ReadRow();
        document.InsertOptionWithAttributes(
            kList, row.Text(4), QString::number(row.Int(1)), 0,
            {{"group", QString::number(row.Int(2))}, {"muscle", QString::number(row.Int(3))}});
    }
}

void CExSetupDb::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Exercise Setup - Korvel");
    // The selection is recorded before anything is shown, so a later selector change can tell
    // which group and muscle the edits belong to.
    m_shown = PageSelection(document);
    const QString filter = FilterOf(m_shown);
    FillExerciseList(document, filter);
    // The cursor uses the same filter as the list, so First shows the exercise at the head of
    // those rows.
    Open("ExSetupDB", filter);
    First(source, document);
}

void CExSetupDb::BackgroundChanged(const PageSource& source, PageDocument& document) {
    // A background change reloads the whole page, list and cursor together.
    Load(source, document);
}

void CExSetupDb::ShowRecord(PageDocument& document) {
    // With no current row, the page keeps whatever it showed before.
    const std::optional<CRow> row = FetchRecord();
    if (!row)
        return;
    document.SetAttribute(kNameField, "value", row->Text(4));
    document.SetValue(kList, QString::number(row->Int(1)));
    document.SetValue("ExHelp", row->Text(5));
}

void CExSetupDb::SetMuscleSelector(PageDocument& document, int group) {
    const QStringList muscles = MuscleNames(group);
    // For aerobics both muscle areas are hidden, and the existing ExMuscle options are left
    // untouched.
    const QString visibility = muscles.isEmpty() ? "hidden" : "visible";
    document.SetVisibility("body_part_div1", visibility);
    document.SetVisibility("body_part_div2", visibility);
    if (muscles.isEmpty())
        return;
    document.ClearOptions("ExMuscle");
    for (int code = 0; code < muscles.size(); ++code)
        document.AppendOption("ExMuscle", muscles[code], QString::number(code));
    // The first muscle, code 0, is chosen so that the ShowGroup that follows reads a defined
    // muscle.
    document.SetValue("ExMuscle", "0");
}

void CExSetupDb::ShowGroup(const PageSource& source, PageDocument& document, const QString& where) {
    m_shown = PageSelection(document);
    const QString filter = FilterOf(m_shown, where.toLatin1().constData());
    FillExerciseList(document, filter);
    Open("ExSetupDB", filter);
    First(source, document);
}

bool CExSetupDb::OfferSave(const PageSource& source, PageDocument& document, const std::function<void()>& restore,
                           const std::function<void()>& reapply) {
    // With no unsaved edits, nothing is asked and the change goes ahead.
    if (document.GetValue("save_move") != "1")
        return true;
    const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Cancel) {
        restore();
        return false;
    }
    if (answer == Dialogs::Answer::Yes) {
        // The old values go back first because Save reads the group, muscle and name from the
        // page; only after a successful save does the new choice return.
        restore();
        // If Save refuses, the function returns false, and save_move is not cleared.
        if (Save(source, document) != 0)
            return false; // refused: the page stays on what was edited, still unsaved
        reapply();
    }
    // On No, the edits are dropped: the flag is cleared and the new choice stands.
    document.SetValue("save_move", "0");
    return true;
}

void CExSetupDb::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const QString chosen = document.SourceValue(source).value_or("");
    if (IsNamed(name, "ExGroup") || IsNamed(name, "ExMuscle")) {
        const bool group = IsNamed(name, "ExGroup");
        // The edits belong to the group and muscle the page showed before this change.
        const QString shown = QString::number(group ? m_shown.group : m_shown.muscle);
        const char* select = group ? "ExGroup" : "ExMuscle";
        if (!OfferSave(
                source, document, [&] { document.SetValue(select, shown); },
                [&] { document.SetValue(select, chosen); }))
            return;
        // A new group rebuilds the muscle selector and resets it to muscle 0 before ShowGroup
        // reads the page's selection.
        if (group)
            SetMuscleSelector(document, int(CommonFunc::ToLong(chosen)));
        ShowGroup(source, document, " Where");
        return;
    }
    if (IsNamed(name, kList)) {
        const std::optional<CRow> current = FetchRecord();
        // The choice has already put the chosen exercise's name into the field; what was typed there for
        // the shown exercise is what the combo box kept.
        const QString chosenName = document.GetAttribute(kNameField, "value").value_or("");
        // If the combo box kept no typed text, this uses the shown exercise's stored name, or the
        // chosen name when no record is open.
        const QString typed = TypedBeforeChoice(document, kNameField).value_or(current ? current->Text(4) : chosenName);
        auto restore = [&] {
            if (current)
                document.SetValue(kList, QString::number(current->Int(1)));
            document.SetAttribute(kNameField, "value", typed);
        };
        auto reapply = [&] {
            document.SetValue(kList, chosen);
            document.SetAttribute(kNameField, "value", chosenName);
        };
        if (!OfferSave(source, document, restore, reapply))
            return;
        // Only the cursor is narrowed to the chosen ID; the list keeps all the exercises of the
        // group.
        Open("ExSetUpDB", QString(" where ID = %1").arg(CommonFunc::ToLong(chosen)));
        ShowRecord(document);
    }
}

int CExSetupDb::Save(const PageSource&, PageDocument& document) {
    // A missing error_found counts as "0", so the save goes on.
    if (document.GetValue("error_found").value_or("0") != "0")
        return 1; // the page's own check has said why
    const Selection selection = PageSelection(document);
    const QString name = document.GetAttribute(kNameField, "value").value_or("");
    // An empty name is refused without a message.
    if (name.isEmpty())
        return 1;
    const QString help = document.GetValue("ExHelp").value_or("");
    // Length is counted in QString characters; a 101-character name is refused.
    if (name.size() > kMaxNameLength) {
        Messages::Refuse(QString("Exercise Name Too Large - [Max %1 chrs]").arg(kMaxNameLength));
        return 1;
    }
    if (help.size() > kMaxHelpLength) {
        Messages::Refuse(QString("Exercise Description Too Large - [Max %1 chrs]").arg(kMaxHelpLength));
        return 1;
    }

    CRecordValues values;
    values.Set("ExGroup", selection.group).Set("ExMuscle", selection.muscle).Set("ExName", name).Set("ExHelp", help);
    qint64 rowId = 0;
    // On success, rowId receives the row that MoveToRowId below puts the cursor on.
    if (!WriteShownRecord(values, rowId)) {
        ReportWriteFailure("The exercise");
        return 1;
    }
    // The list and the cursor show the page's group and muscle again, standing on the stored exercise.
    const QString filter = FilterOf(selection);
    // m_shown takes the saved selection, so a later selector change compares against what is now
    // displayed.
    m_shown = selection;
    FillExerciseList(document, filter);
    Open("ExSetupDB", filter);
    MoveToRowId(rowId);
    // The list selection follows the stored exercise's ID.
    if (const std::optional<CRow> row = FetchRecord())
        document.SetValue(kList, QString::number(row->Int(1)));
    document.SetValue("save_move", "0");
    return 0;
}

void CExSetupDb::Add(const PageSource& source, PageDocument& document) {
    if (document.GetValue("save_move") == "1") {
        // Unlike a selector change, Add has nothing to put back, so it asks directly: Cancel
        // abandons the add, while Yes or No clears the flag and the add goes on.
        const Dialogs::Answer answer = Messages::Ask("Do you want to Save Changes?", Dialogs::Buttons::YesNoCancel);
        if (answer == Dialogs::Answer::Cancel)
            return;
        if (answer == Dialogs::Answer::Yes)
            Save(source, document);
        document.SetValue("save_move", "0");
    }
    // The name and description are blanked before the base Add starts the new record.
    document.SetAttribute(kNameField, "value", "");
    document.SetValue("ExHelp", "");
    CPageTable::Add(source, document);
}

void CExSetupDb::BeforeUnload(const PageSource& source, PageDocument& document, int) {
    // A missing save_move counts as "0", so leaving asks nothing.
    if (document.GetValue("save_move").value_or("0") == "0")
        return;
    // Only Yes or No is offered here, so the page is left in either case.
    if (Messages::Ask("Do you want to Save Changes", Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes)
        Save(source, document);
    document.SetValue("save_move", "0");
}
