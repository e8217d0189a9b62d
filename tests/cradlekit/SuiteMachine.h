#pragma once

#include "TempDatabase.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A machine for one test: a Korvel home with its database and data source (TempDatabase), whose res folder
// is also the setup folder (suite libraries, conduit, handheld file, LumoraDB.mdb); the stand-in suite's
// state folder; and a registry file of its own. The environment variables that lead the library, the
// suite and the ODBC driver manager there are set while the machine exists.
enum class CondMgrVariant { Complete, NoNotifier, NoCreatorInfo, Missing };

// Which of the suite's libraries and the handheld side's files the setup folder holds.
struct MachineParts {
    CondMgrVariant condMgr = CondMgrVariant::Complete;
    bool hsApi = true;
    bool instAide = true;
    bool conduit = true;
};

class SuiteMachine {
public:
    using CondMgr = CondMgrVariant;
    using Parts = MachineParts;

    explicit SuiteMachine(Parts parts = {});
    ~SuiteMachine();

    bool IsReady() const { return m_db.IsReady(); }
    TempDatabase& Database() { return m_db; }
    QString Home() const { return m_db.Home(); }
    QString SetupFolder() const { return Home() + "/res"; }
    QByteArray SetupFolderText() const { return SetupFolder().toLocal8Bit(); }
    QString StateFolder() const { return m_root.path() + "/state"; }
    QString ConfigFolder() const { return m_root.path() + "/config"; }

    // The suite's state, as the stand-in keeps it.
    void SetUsers(const QStringList& users);
    void SetManagerRunning(bool running);
    void SetSyncing(bool syncing);
    void SetTransitionMs(int ms);
    void InjectError(const QString& function, int code);
    void ClearErrors();
    void WriteCreator(const QString& creator, const QMap<QString, QString>& values);
    bool HasCreator(const QString& creator) const;
    QMap<QString, QString> Creator(const QString& creator) const;
    QStringList Notifiers() const;
    void SetNotifiers(const QStringList& notifiers);
    QStringList Installed() const;
    QStringList Calls() const;
    void ClearCalls();
    void ClearInstalled();
    bool ManagerRunning() const;

    // InstallConduit as the setup entry calls it, with both folders the setup folder.
    int InstallConduitHere() const;

    // Gives the library the window (null: unattended) and this machine's setup folder as the setup
    // entry point does, without changing anything: the entry's own removal step is made to fail first.
    void UseSetup(void* window);

private:
    QStringList Lines(const QString& name) const;
    void WriteLines(const QString& name, const QStringList& lines);

    TempDatabase m_db;
    QTemporaryDir m_root;
    QMap<QByteArray, QByteArray> m_savedEnvironment;
};

// One value of an ODBC configuration file, read from the file itself: the driver manager and QSettings
// both keep what they read, and a change made by another process in the same second can go unseen.
std::optional<QString> IniValue(const QString& file, const QString& section, const QString& key);

// Any non-null pointer: the library treats it as the window of an interactive setup.
void* InteractiveWindow();
