/*
 * Stores registry-style settings in an INI file through QSettings, with each value kept as text.
 * Every call opens the file again, so a path given to UseFile counts from the next call on.
 * Setters flush and report whether the write succeeded; getters answer nullopt for a missing
 * value.
 */
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString g_file;

QString DefaultFile() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + "/Korvel/registry.ini";
}

QString SettingsKey(const QString& keyPath, const QString& valueName) {
    QString key = keyPath;
    // "Software\\A\\PageSetup" with "footer" becomes "Software/A/PageSetup/footer", which
    // QSettings stores as group and key.
    key.replace('\\', '/');
    return key + '/' + valueName;
}

QSettings Open() {
    const QString file = Registry::FilePath();
    // The folder is made first so that sync can create the file on first use.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return QSettings(file, QSettings::IniFormat);
}

bool Written(QSettings& settings) {
    // sync writes the change to disk now; status then tells whether that write failed, which the
    // setters and Remove return as false.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

namespace Registry {

void UseFile(const QString& path) {
    g_file = path;
}

QString FilePath() {
    return g_file.isEmpty() ? DefaultFile() : g_file;
}

bool SetString(const QString& keyPath, const QString& valueName, const QString& text) {
    QSettings settings = Open();
    settings.setValue(SettingsKey(keyPath, valueName), text);
    return Written(settings);
}

std::optional<QString> GetString(const QString& keyPath, const QString& valueName) {
    QSettings settings = Open();
    const QVariant value = settings.value(SettingsKey(keyPath, valueName));
    // A missing key gives an invalid QVariant, so "absent" stays distinct from a stored empty
    // string.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool SetInt(const QString& keyPath, const QString& valueName, int value) {
    return SetString(keyPath, valueName, QString::number(value));
}

std::optional<int> GetInt(const QString& keyPath, const QString& valueName) {
    const auto text = GetString(keyPath, valueName);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    // Text that is not a whole decimal number, such as "12a", reads as no value rather than 0.
    if (!ok)
        return std::nullopt;
    return value;
}

bool Remove(const QString& keyPath, const QString& valueName) {
    QSettings settings = Open();
    settings.remove(SettingsKey(keyPath, valueName));
    return Written(settings);
}

} // namespace Registry
