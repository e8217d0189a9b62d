/*
 * Runs the Export / Import page: it fills the user list and export folder, writes the export with
 * a progress bar, and handles an import in two steps. Browse or Show call Preview, which prepares
 * a CDataImport, shows its per-kind and per-user counts, and keeps it in m_import. Import then
 * applies exactly that prepared import, while Cancel, a reload and any new preview drop it through
 * EndPreview. The Import and CancelImport buttons are enabled only while m_import holds a preview,
 * so that member is the state shared by all the handlers.
 */
#include "ExchangeSheet.h"

#include "DataExport.h"
#include "ExchangeCommand.h"
#include "Messages.h"
#include "PageHost.h"
#include "Statement.h"

#include <QDir>

namespace {

// The ids of the page's controls that the handlers below read and fill.
const char* const kUser = "export_user";
const char* const kFormat = "format";
const char* const kFolder = "export_folder";
const char* const kPath = "import_path";

} // namespace

CExchangeSheet::CExchangeSheet() : CReportTable("UserDB", " ") {}

void CExchangeSheet::Load(const PageSource&, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Export / Import - Korvel");
    // The first option has an empty value, and Export takes an empty choice to mean every user.
    ClearSelect(document, kUser);
    document.AppendOption(kUser, "All users", "");
    CStatement users = OpenExtraStatement();
    if (users.Execute("SELECT ID, UserName FROM UserDB ORDER BY ID"))
        while (users.Fetch())
            document.AppendOption(kUser, users.Text(2).value_or(QString()), QString::number(users.Int(1).value_or(0)));
    document.SetAttribute(kUser, "selectedIndex", "0");
    // A folder the user has typed is kept, because BackgroundChanged reloads the page through
    // here.
    if (document.GetValue(kFolder).value_or(QString()).isEmpty())
        document.SetValue(kFolder, QDir::toNativeSeparators(QDir::home().filePath("Korvel export")));
    // Loading always drops a pending preview, so its counts can never be applied after the data
    // under them has changed.
    EndPreview(document);
}

// Dropping the preview here means the user has to press Show again before Import is enabled.
void CExchangeSheet::BackgroundChanged(const PageSource& source, PageDocument& document) {
    // What the preview counted may have changed under it.
    Load(source, document);
}

void CExchangeSheet::ShowProgress(PageDocument& document, const QString& what, int done, int total) {
    // Integer percent: 3 of 8 gives 37, and a total of 0 shows a full bar rather than dividing by
    // zero.
    document.SetAttribute("progress", "value", QString::number(total > 0 ? done * 100 / total : 100));
    document.SetInnerText("progress_text", what);
    // A read sends the writes and waits for the page's answer in an event loop: the window draws the bar.
    document.GetValue("progress");
}

void CExchangeSheet::Export(const PageSource&, PageDocument& document) {
    const QString folder = document.GetValue(kFolder).value_or(QString()).trimmed();
    if (folder.isEmpty()) {
        Messages::Inform("Please enter the folder to export into.");
        return;
    }
    // An empty value means every user and leaves user as nullopt; a non-numeric value would give
    // toInt's 0.
    std::optional<int> user;
    if (const QString chosen = document.GetValue(kUser).value_or(QString()); !chosen.isEmpty())
        user = chosen.toInt();
    // Any value other than "xlsx", including a missing one, exports CSV.
    const auto format =
        document.GetValue(kFormat).value_or("csv") == "xlsx" ? Exchange::Format::Xlsx : Exchange::Format::Csv;
    const Exchange::ExportResult result =
        Exchange::Export(Connection(), QDir::fromNativeSeparators(folder), user, format,
                         [&](int done, int total) { ShowProgress(document, "Exporting...", done, total); });
    if (!result.error.isEmpty()) {
        // The bar is reset to 0 and shows the failure before the message box appears.
        ShowProgress(document, "The export failed.", 0, 1);
        Messages::Refuse("The export was not finished: " + result.error);
        return;
    }
    ShowProgress(document, QString("%1 rows exported.").arg(result.rows), 1, 1);
    QStringList files;
    for (const QString& file : result.files)
        files << QDir::toNativeSeparators(file);
    Messages::Inform(QString("%1 rows were exported to:\n%2").arg(result.rows).arg(files.join('\n')));
}

void CExchangeSheet::Browse(const PageSource&, PageDocument& document) {
    // The dialog offers files only, while Show also takes a folder typed into the path box.
    const QString file =
        Dialogs::Current().OpenFile(Messages::Owner(), "Import", "CSV files (*.csv *.CSV);;All files (*)");
    if (file.isEmpty())
        return;
    document.SetValue(kPath, QDir::toNativeSeparators(file));
    Preview(document, file);
}

void CExchangeSheet::Show(const PageSource&, PageDocument& document) {
    const QString path = document.GetValue(kPath).value_or(QString()).trimmed();
    if (path.isEmpty()) {
        Messages::Inform("Please choose the file or enter the folder to import.");
        return;
    }
    Preview(document, QDir::fromNativeSeparators(path));
}

void CExchangeSheet::Preview(PageDocument& document, const QString& path) {
    // Ending first means that a Prepare that fails leaves no earlier import behind and Import
    // stays disabled.
    EndPreview(document);
    auto import = std::make_unique<Exchange::CDataImport>();
    const bool sound = import->Prepare(
        *this, path, [&](int done, int total) { ShowProgress(document, "Reading the files...", done, total); });
    QString html;
    // On failure m_import stays empty, so Import remains disabled and only the escaped errors are
    // shown.
    if (!sound) {
        html = "<p>Nothing can be imported: the files have these faults.</p><ul>";
        for (const QString& error : import->Errors())
            html += "<li>" + error.toHtmlEscaped() + "</li>";
        document.SetInnerHtml("preview", html + "</ul>");
        ShowProgress(document, "", 0, 1);
        return;
    }
    html = "<table class=\"grid\"><thead><tr><th>Kind</th><th>User</th><th class=\"number\">New</th>"
           "<th class=\"number\">Changed</th><th class=\"number\">Unchanged</th></tr></thead><tbody>";
    // One table row for each kind and user pair, with the names escaped because they come from the
    // files.
    for (const auto& [kind, perUser] : import->KindCounts())
        for (auto it = perUser.cbegin(); it != perUser.cend(); ++it)
            html += QString("<tr><td>%1</td><td>%2</td><td class=\"number\">%3</td><td class=\"number\">%4</td>"
                            "<td class=\"number\">%5</td></tr>")
                        .arg(kind.toHtmlEscaped(), it.key().toHtmlEscaped())
                        .arg(it->added)
                        .arg(it->changed)
                        .arg(it->unchanged);
    document.SetInnerHtml("preview", html + "</tbody></table>");
    ShowProgress(document,
                 import->Writes()
                     ? QString("%1 rows read; %2 would be written.").arg(import->Rows()).arg(import->Writes())
                     : QString("%1 rows read; everything is as in the database already.").arg(import->Rows()),
                 1, 1);
    // Import is enabled only when the preview would write something; Cancel is enabled for any
    // prepared preview.
    document.SetDisabled("Import", import->Writes() == 0);
    document.SetDisabled("CancelImport", false);
    // The preview is stored last, so a handler that sees m_import always sees a complete preview.
    m_import = std::move(import);
}

void CExchangeSheet::Import(const PageSource&, PageDocument& document) {
    if (!m_import)
        return;
    // Moving the import out empties m_import before Apply runs its progress event loops, so a
    // second Import click returns at once. The import is also released whatever the outcome.
    std::unique_ptr<Exchange::CDataImport> import = std::move(m_import);
    // Read before Apply, because it is the count the preview promised and the one the message
    // reports.
    const int rows = import->Writes();
    const QString failure = import->Apply(*this, ExchangeCommand::KeepSafetyCopy, [&](int done, int total) {
        ShowProgress(document, "Importing...", done, total);
    });
    // The preview is spent on both success and failure; a new Show is needed to try again.
    EndPreview(document);
    if (!failure.isEmpty()) {
        Messages::Refuse(failure);
        return;
    }
    // With one row written the message is singular; otherwise it says "N rows were imported."
    const QString done = rows == 1 ? QString("1 row was imported.") : QString("%1 rows were imported.").arg(rows);
    ShowProgress(document, done, 1, 1);
    // Imported users and meal days: the pages show the smallest user when none is current, and today's
    // meal reminders are planned again.
    CurrentUser();
    if (PageHost* host = PageHost::ActiveView())
        host->MealDayStored();
    Messages::Inform(done);
}

void CExchangeSheet::Cancel(const PageSource&, PageDocument& document) {
    // Clearing the preview alone would leave the last progress text behind, so that is emptied
    // too.
    EndPreview(document);
    ShowProgress(document, "", 0, 1);
}

// Both buttons are disabled here, and only Preview enables them again.
void CExchangeSheet::EndPreview(PageDocument& document) {
    m_import.reset();
    document.SetInnerHtml("preview", "");
    document.SetDisabled("Import", true);
    document.SetDisabled("CancelImport", true);
}
