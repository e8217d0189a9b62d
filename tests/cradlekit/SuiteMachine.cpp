/*
 * Sets up a simulated synchronisation-suite machine: a state folder named through
 * CRADLEKIT_SUITE_STATE, and a setup folder holding the chosen suite libraries and an empty
 * program file. Setters write small text files into the state folder and getters read files there
 * back, so every piece of shared state is a file a test can write or inspect. The constructor
 * saves and replaces three environment variables and the destructor restores them. A machine must
 * therefore exist before any library call and live until the test's checks are done.
 */
#include "SuiteMachine.h"

#include "Cradlekit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// SuiteBuild("no-notifier", "libCondMgr.so") gives CRADLEKIT_SUITE_DIR/no-notifier/libCondMgr.so;
// an empty variant drops the subfolder.
QString SuiteBuild(const QString& variant, const QString& file) {
    return QString(CRADLEKIT_SUITE_DIR) + (variant.isEmpty() ? "" : "/" + variant) + "/" + file;
}

// QFile::copy refuses an existing target, so the old copy is removed first; a failed copy ends the
// whole test program through qFatal.
void CopyInto(const QString& source, const QString& folder) {
    const QString target = folder + "/" + QFileInfo(source).fileName();
    QFile::remove(target);
    if (!QFile::copy(source, target))
        qFatal("cannot copy %s", qPrintable(source));
}

void Touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

// Only the address is used, as a non-null window for the interactive entry points.
int g_window = 0;

} // namespace

void* InteractiveWindow() {
    return &g_window;
}

// The key is the text before the first '=' and the value is everything after it, trimmed, so
// "Driver = /x/a=b.so" gives "/x/a=b.so". The first match in the section wins; an unreadable file
// or absent key gives nullopt.
std::optional<QString> IniValue(const QString& file, const QString& section, const QString& key) {
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QString current;
    for (const QString& raw : QString::fromUtf8(ini.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.section('=', 0, 0).trimmed() == key)
            return line.section('=', 1).trimmed();
    }
    return std::nullopt;
}

SuiteMachine::SuiteMachine(Parts parts) {
    if (!m_db.IsReady())
        qFatal("no test database: %s", qPrintable(m_db.Error()));
    QDir().mkpath(StateFolder());
    // qgetenv gives an empty value for an unset variable, so a variable that was set but empty
    // comes back unset after the destructor.
    for (const char* name : {"CRADLEKIT_SUITE_STATE", "XDG_CONFIG_HOME", "KORVEL_IPC_NAME"})
        m_savedEnvironment.insert(name, qgetenv(name));
    qputenv("CRADLEKIT_SUITE_STATE", StateFolder().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());
    // Never the name of a Korvel someone runs on this machine: the uninstaller would end it.
    qputenv("KORVEL_IPC_NAME", "cradlekit-test-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1());

    switch (parts.condMgr) {
    case CondMgr::Complete:
        CopyInto(SuiteBuild("", "libCondMgr.so"), SetupFolder());
        break;
    case CondMgr::NoNotifier:
        CopyInto(SuiteBuild("no-notifier", "libCondMgr.so"), SetupFolder());
        break;
    case CondMgr::NoCreatorInfo:
        CopyInto(SuiteBuild("no-creator-info", "libCondMgr.so"), SetupFolder());
        break;
    case CondMgr::Missing:
        break;
    }
    if (parts.hsApi)
        CopyInto(SuiteBuild("", "libHsApi.so"), SetupFolder());
    if (parts.instAide)
        CopyInto(SuiteBuild("", "libInstAide.so"), SetupFolder());
    if (parts.conduit)
        Touch(SetupFolder() + "/libLumoraDB.so");
    // The program file is created in every configuration, including one without libCondMgr.
    Touch(SetupFolder() + "/Lumora.prc");
}

SuiteMachine::~SuiteMachine() {
    for (auto it = m_savedEnvironment.cbegin(); it != m_savedEnvironment.cend(); ++it) {
        if (it.value().isEmpty())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

QStringList SuiteMachine::Lines(const QString& name) const {
    QFile file(StateFolder() + "/" + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline and any blank line, so a
    // missing file and an empty one both give no lines.
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines;
}

void SuiteMachine::WriteLines(const QString& name, const QStringList& lines) {
    const QString path = StateFolder() + "/" + name;
    // Creates subfolders such as creators/ on first use; the file is truncated, so each call
    // replaces the whole list.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(path));
    for (const QString& line : lines)
        file.write(line.toLocal8Bit() + '\n');
}

void SuiteMachine::SetUsers(const QStringList& users) {
    WriteLines("users", users);
}
void SuiteMachine::SetManagerRunning(bool running) {
    WriteLines("manager", {running ? "running" : "stopped"});
}

void SuiteMachine::SetSyncing(bool syncing) {
    if (syncing)
        WriteLines("syncing", {"1"});
    else
        QFile::remove(StateFolder() + "/syncing");
}

void SuiteMachine::SetTransitionMs(int ms) {
    WriteLines("transition-ms", {QString::number(ms)});
}

// Keeps earlier injections: InjectError("X", -5) adds the line "X -5" after any already there.
void SuiteMachine::InjectError(const QString& function, int code) {
    QStringList lines = Lines("errors");
    lines << QString("%1 %2").arg(function).arg(code);
    WriteLines("errors", lines);
}

void SuiteMachine::ClearErrors() {
    QFile::remove(StateFolder() + "/errors");
}

void SuiteMachine::WriteCreator(const QString& creator, const QMap<QString, QString>& values) {
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines << it.key() + "=" + it.value();
    WriteLines("creators/" + creator, lines);
}

bool SuiteMachine::HasCreator(const QString& creator) const {
    return QFile::exists(StateFolder() + "/creators/" + creator);
}

QMap<QString, QString> SuiteMachine::Creator(const QString& creator) const {
    QMap<QString, QString> values;
    // Splitting only at the first '=' lets a value itself contain '='.
    for (const QString& line : Lines("creators/" + creator))
        values.insert(line.section('=', 0, 0), line.section('=', 1));
    return values;
}

QStringList SuiteMachine::Notifiers() const {
    return Lines("notifiers");
}
void SuiteMachine::SetNotifiers(const QStringList& notifiers) {
    WriteLines("notifiers", notifiers);
}
QStringList SuiteMachine::Installed() const {
    return Lines("installed");
}
QStringList SuiteMachine::Calls() const {
    return Lines("calls.log");
}
void SuiteMachine::ClearCalls() {
    QFile::remove(StateFolder() + "/calls.log");
}
void SuiteMachine::ClearInstalled() {
    QFile::remove(StateFolder() + "/installed");
}

// The first line holds a target word and an optional time in milliseconds, and the opposite state
// is reported until that time. "stopped 5000" read at 4000 gives true. A line without a time reads
// as 0, so SetManagerRunning's lines take effect at once.
bool SuiteMachine::ManagerRunning() const {
    const QStringList words = Lines("manager").value(0).split(' ', Qt::SkipEmptyParts);
    const bool target = words.value(0) == "running";
    const qint64 effectiveAt = words.value(1).toLongLong();
    return QDateTime::currentMSecsSinceEpoch() >= effectiveAt ? target : !target;
}

int SuiteMachine::InstallConduitHere() const {
    const QByteArray folder = SetupFolderText();
    return InstallConduit(folder, folder, "Lumx", "libLumoraDB.so", "Lumora.prc", "Lumora", "Lumora (Version 2.0c)", 2,
                          "Conduit for Lumora Version 2.0c");
}

// Runs the interactive setup once with an error injected for CmGetHotSyncExecPath and ignores its
// result. It then clears the errors and the call log, so later checks see only what follows.
void SuiteMachine::UseSetup(void* window) {
    InjectError("CmGetHotSyncExecPath", -1006);
    InstallShieldInstallConduit(window, nullptr, SetupFolderText());
    ClearErrors();
    ClearCalls();
}
