/*
 * Parses the export and import options from the command line and runs one of them against the
 * database in the current folder, with no window. The caller passes each argument to TakeOption;
 * Run then checks the database file, opens one cursor and hands it to RunExport when an export
 * folder was given, else to RunImport. RunImport goes through CDataImport in its required order:
 * Prepare, then the preview, then a confirmation unless --yes was given, then Apply with the
 * safety-copy hook that KeepSafetyCopy provides.
 */
#include "ExchangeCommand.h"

#include "DataSource.h"
#include "DatabaseFile.h"
#include "SafetyCopy.h"
#include "TableCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace ExchangeCommand {

// Answers true for every option it knows, even when it only fills *error, so the caller can tell a
// known option with a bad value from an argument that is not one of these.
bool TakeOption(const QStringList& arguments, int& i, Options& options, QString* error) {
    const QString& argument = arguments[i];
    // The option picks the string its value goes into; --yes takes no value and has no target.
    QString* target = argument == "--export"   ? &options.exportFolder
                      : argument == "--import" ? &options.importPath
                      : argument == "--user"   ? &options.user
                      : argument == "--format" ? &options.format
                                               : nullptr;
    if (argument == "--yes") {
        options.yes = true;
        return true;
    }
    if (!target)
        return false;
    // A missing or empty value leaves i where it was and the target unchanged; the sentence in
    // *error is the only result.
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
        *error = QString("korvel: %1 needs a value (korvel --help lists the options)").arg(argument);
        return true;
    }
    *target = arguments[++i];
    // A folder or file is named from where the command was typed; the run itself changes into the home.
    if (target == &options.exportFolder || target == &options.importPath)
        *target = QFileInfo(*target).absoluteFilePath();
    // The value is stored before it is checked, so a wrong format stays in options.format beside
    // the error.
    if (argument == "--format" && options.format != "csv" && options.format != "xlsx")
        *error = QString("korvel: --format is csv or xlsx, not %1").arg(options.format);
    return true;
}

std::optional<QString> KeepSafetyCopy() {
    // The home is the working folder by the time anything is imported (the command line and the pages both
    // run there), and the copy lands in its backups/ beside the daily ones.
    const SafetyCopy::Outcome kept = SafetyCopy::KeepSafetyCopy(QDir::currentPath(), "import");
    // An ok outcome maps to no value, which SafetyCopy's callers read as "the copy was kept".
    if (kept.ok)
        return std::nullopt;
    return "A safety copy of the database could not be kept, so nothing was imported: " + kept.reason;
}

namespace {

void Print(FILE* out, const QString& text) {
    std::fputs(qPrintable(text + '\n'), out);
}

// Without --user every user is exported; a name or id that FindUser cannot resolve stops the run
// before any file is written.
int RunExport(CTableCursor& cursor, const Options& options) {
    std::optional<int> user;
    if (!options.user.isEmpty()) {
        user = Exchange::FindUser(cursor.Connection(), options.user);
        if (!user) {
            Print(stderr, QString("korvel: there is no user %1").arg(options.user));
            return 1;
        }
    }
    // Any format other than xlsx, including the empty default, exports CSV.
    const auto format = options.format == "xlsx" ? Exchange::Format::Xlsx : Exchange::Format::Csv;
    const Exchange::ExportResult result = Exchange::Export(cursor.Connection(), options.exportFolder, user, format);
    if (!result.error.isEmpty()) {
        Print(stderr, "korvel: " + result.error);
        return 1;
    }
    Print(stdout, QString("%1 rows exported:").arg(result.rows));
    for (const QString& file : result.files)
        Print(stdout, "  " + QDir::toNativeSeparators(file));
    return 0;
}

// Exit code 1 covers faulty files, a declined prompt and a failed Apply; 0 covers a finished
// import and an import with nothing to write.
int RunImport(CTableCursor& cursor, const Options& options, const Exchange::SafetyCopy& safetyCopy) {
    Exchange::CDataImport import;
    if (!import.Prepare(cursor, options.importPath)) {
        Print(stderr, "korvel: nothing was imported; the files have these faults:");
        for (const QString& error : import.Errors())
            Print(stderr, "  " + error);
        return 1;
    }
    Print(stdout, QString("%1 rows read:").arg(import.Rows()));
    for (const QString& line : import.PreviewLines())
        Print(stdout, "  " + line);
    // With nothing to write it returns before the prompt and before Apply, so no safety copy is
    // kept.
    if (import.Writes() == 0) {
        Print(stdout, "Everything is as in the database already; nothing to import.");
        return 0;
    }
    if (!options.yes) {
        std::fputs(qPrintable(QString("Import %1 new and changed rows? [y/N] ").arg(import.Writes())), stdout);
        std::fflush(stdout);
        // Only "y" or "yes" in any case confirms; an empty line or end of input declines, matching
        // the [y/N] default.
        const QString answer = QTextStream(stdin).readLine().trimmed().toLower();
        if (answer != "y" && answer != "yes") {
            Print(stdout, "Nothing was imported.");
            return 1;
        }
    }
    const QString failure = import.Apply(cursor, safetyCopy);
    if (!failure.isEmpty()) {
        Print(stderr, "korvel: " + failure);
        return 1;
    }
    Print(stdout, QString("%1 rows imported.").arg(import.Writes()));
    return 0;
}

} // namespace

int Run(const Options& options, const Exchange::SafetyCopy& safetyCopy) {
    // The database file is checked before the cursor opens it, so a missing or unusable file gets
    // its own sentence instead of the general connection failure.
    if (const std::optional<QString> problem =
            DatabaseFile::Problem(DataSource::DatabaseFileUnder(QDir::currentPath()))) {
        Print(stderr, "korvel: " + *problem);
        return 1;
    }
    // The same cursor every page is built on: its connection reads in WAL mode beside a running Korvel, and
    // its writes mark rows for the handheld as a page's save does.
    CTableCursor cursor("UserDB", "");
    if (!cursor.IsConnected()) {
        Print(stderr, "korvel: the database could not be opened");
        return 1;
    }
    // When both an export folder and an import path are set, only the export runs.
    return options.exportFolder.isEmpty() ? RunImport(cursor, options, safetyCopy) : RunExport(cursor, options);
}

} // namespace ExchangeCommand
