#pragma once

#include "DataImport.h"

#include <QString>

// "korvel --export FOLDER [--user NAME|ID] [--format csv|xlsx]" and "korvel --import FILE|FOLDER [--yes]":
// run in the home without a window or a display, beside a running Korvel if there is one.
namespace ExchangeCommand {

struct Options {
    QString exportFolder;
    QString importPath;
    QString user;   // --user: a user's id or name
    QString format; // --format: csv (the default) or xlsx
    bool yes = false;
    bool IsSet() const { return !exportFolder.isEmpty() || !importPath.isEmpty(); }
};

// Takes the option at arguments[i] (and its value) when it is one of the above; false when it is not.
// A missing or wrong value is a sentence in *error.
bool TakeOption(const QStringList& arguments, int& i, Options& options, QString* error);

// The home is already entered. Answers the process exit code: 0 when everything was exported or imported.
// The import keeps its safety copy with safetyCopy before it writes.
int Run(const Options& options, const Exchange::SafetyCopy& safetyCopy);

// The hook the program passes to Run and to the page: a checked copy of the whole database in the home's
// backups/, or the reason none could be kept.
std::optional<QString> KeepSafetyCopy();

} // namespace ExchangeCommand
