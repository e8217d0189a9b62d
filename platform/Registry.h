#pragma once

#include <QString>
#include <optional>

// The program's keyed settings store. Key paths and value names are written exactly as the pages and
// controllers name them ("Software\\...\\PageSetup", "footer"); backslashes separate the levels.
namespace Registry {

// Where the values live: an INI file, by default under the user's configuration folder.
// Tests point it at a file of their own before anything reads a value.
void UseFile(const QString& path);
QString FilePath();

bool SetString(const QString& keyPath, const QString& valueName, const QString& text);
std::optional<QString> GetString(const QString& keyPath, const QString& valueName);
bool SetInt(const QString& keyPath, const QString& valueName, int value);
std::optional<int> GetInt(const QString& keyPath, const QString& valueName);
bool Remove(const QString& keyPath, const QString& valueName);

} // namespace Registry
