/*
 * Builds the Database Copies page from SafetyCopy::List of the current directory, and restores the
 * copy the user chose. Load renders one table row per copy into copy_rows, clears chosen_copy and
 * keeps the list in m_listed. Restore looks the chosen file name up in that same list, so only a
 * copy shown on the page can be restored. PutBack does the file work and shows its own failures;
 * Restore then reloads the page whether or not the copy was put back.
 */
#include "DatabaseCopies.h"

#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

#include <QDir>
#include <QLocale>

namespace {

const char* const kRows = "copy_rows";
const char* const kChosen = "chosen_copy";

QString When(const QDateTime& made) {
    return QLocale::c().toString(made, "ddd d MMM yyyy, HH:mm");
}

// What the copy was kept before, in the user's words.
QString Occasion(const QString& why) {
    // Known occasion codes become phrases; any other code is shown as it is, and RowOf escapes it.
    if (why == "daily")
        return "Daily, at the first start";
    if (why == "new-cycle")
        return "Before a new cycle";
    if (why == "import")
        return "Before an import";
    if (why == "before-restore")
        return "Before a restore";
    return why;
}

QString Size(qint64 bytes) {
    return bytes >= 1024 * 1024 ? QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + " MB"
                                : QString::number((bytes + 1023) / 1024) + " KB";
}

QString Users(const SafetyCopy::Copy& copy) {
    // A damaged copy shows no users, because its problem fills the last column; the names are
    // escaped here, since RowOf passes this column through as it is.
    if (copy.problem)
        return {};
    return copy.users.isEmpty() ? QString("(no user yet)") : copy.users.join(", ").toHtmlEscaped();
}

QString RowOf(const SafetyCopy::Copy& copy) {
    const QString checked = copy.problem ? *copy.problem : QString("Checked");
    // The radio's value is the file name that Restore matches against m_listed, and a damaged
    // copy's last cell gets the damaged class.
    return QString("<tr><td><input type=\"radio\" name=\"copy_choice\" value=\"%1\"></td><td>%2</td><td>%3</td>"
                   "<td class=\"number\">%4</td><td class=\"users\">%5</td><td%6>%7</td></tr>")
        .arg(copy.fileName.toHtmlEscaped(), When(copy.made).toHtmlEscaped(), Occasion(copy.why).toHtmlEscaped(),
             Size(copy.size), Users(copy), copy.problem ? " class=\"damaged\"" : "", checked.toHtmlEscaped());
}

} // namespace

CDatabaseCopies::CDatabaseCopies() : CReportTable("UserDB", " ") {}

void CDatabaseCopies::Load(const PageSource&, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Database Copies - Korvel");
    m_listed = SafetyCopy::List(QDir::currentPath());
    QString rows;
    for (const SafetyCopy::Copy& copy : m_listed)
        rows += RowOf(copy);
    document.SetInnerHtml(kRows, rows);
    document.SetValue(kChosen, "");
    document.SetInnerText("copy_note", m_listed.isEmpty() ? "No copy has been kept yet." : "");
    // A backup on view is not the home's database: its copies are not put back over it.
    document.SetDisabled("Restore", ProcessState::InBackupMode() || m_listed.isEmpty());
}

void CDatabaseCopies::BackgroundChanged(const PageSource& source, PageDocument& document) {
    Load(source, document);
}

void CDatabaseCopies::Restore(const PageSource& source, PageDocument& document) {
    if (ProcessState::InBackupMode()) {
        Messages::Inform("A previous cycle is open in backup mode. Restore normal mode on the New Cycle page "
                         "first.");
        return;
    }
    const QString chosen = document.GetValue(kChosen).value_or("");
    // A name no longer in the list as last loaded is treated like no choice.
    const auto found = std::find_if(m_listed.cbegin(), m_listed.cend(),
                                    [&](const SafetyCopy::Copy& copy) { return copy.fileName == chosen; });
    if (chosen.isEmpty() || found == m_listed.cend()) {
        Messages::Inform("Please select a copy from the list.");
        return;
    }
    // Copied out of m_listed, because Load below replaces the list while the copy's date is still
    // needed for the message.
    const SafetyCopy::Copy copy = *found;
    if (copy.problem) {
        Messages::Refuse("This copy cannot be restored: " + *copy.problem);
        return;
    }
    if (Messages::Ask(QString("Restore the copy of %1?\nKorvel's database is replaced by it. The database as it "
                              "is now is kept as a copy first, so you can go back to it.")
                          .arg(When(copy.made)),
                      Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    const std::optional<SafetyCopy::Outcome> kept = PutBack(copy);
    if (!UserExists(ProcessState::CurrentUserId()))
        ProcessState::SetCurrentUserId(SmallestUserId()); // the restored database may not hold the user
    Load(source, document);
    if (kept) {
        document.Flush(); // the restored list behind the message
        Messages::Inform(QString("The copy of %1 is Korvel's database now.\nThe database as it was is kept as the "
                                 "copy of %2; restore that one to undo.")
                             .arg(When(copy.made), When(SafetyCopy::List(QDir::currentPath(), false).value(0).made)));
    }
}

// A before-restore safety copy is kept first, and nothing else happens if that fails. The two
// ReconnectAll calls bracket the rename, and the backup file is cleared whatever PutInPlace
// answers, so the program is back on the live file in both outcomes. Every failure is shown here,
// so the caller only tests the optional.
std::optional<SafetyCopy::Outcome> CDatabaseCopies::PutBack(const SafetyCopy::Copy& chosen) {
    const QString home = QDir::currentPath();
    const QString notRestored = "The copy was not restored: ";
    const SafetyCopy::Outcome kept = SafetyCopy::KeepSafetyCopy(home, "before-restore", chosen.path);
    if (!kept.ok) {
        Messages::Refuse(notRestored + "the database as it is now could not be kept first.\n" + kept.reason);
        return std::nullopt;
    }
    // Every connection of the program leaves the live file (to the copy just kept, which holds the same
    // data), so that no log of the old file is left to meet the restored one; then the rename, and back.
    ProcessState::SetBackupFile(kept.path);
    ReconnectAll();
    const SafetyCopy::Outcome placed = SafetyCopy::PutInPlace(home, chosen.path);
    ProcessState::SetBackupFile({});
    ReconnectAll();
    if (!placed.ok) {
        Messages::Refuse(notRestored + placed.reason + "\nKorvel's database is as it was.");
        return std::nullopt;
    }
    return kept;
}
