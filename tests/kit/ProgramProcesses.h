#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

// korvel as a process, as other processes see it: started on a home of its own with its own socket name,
// data sources, settings, cache and runtime folders, and asked what it is doing ("korvel --state") the
// way they ask it.
class ProgramProcesses {
public:
    // scratch: a folder for the data sources, settings, cache and runtime folder of the runs.
    ProgramProcesses(const QString& binary, const QString& home, const QString& scratch)
        : m_binary(binary), m_home(home), m_scratch(scratch), env(QProcessEnvironment::systemEnvironment()) {
        env.insert("KORVEL_IPC_NAME", "korvel-processes-" + QString::number(QCoreApplication::applicationPid()));
        env.insert("ODBCINI", scratch + "/odbc.ini");
        env.insert("XDG_CONFIG_HOME", scratch + "/config");
        env.insert("XDG_DATA_HOME", scratch + "/data");
        env.insert("XDG_CACHE_HOME", CacheFolder());
        // As in a login session: private to the user. Without it the toolkit warns on the error output.
        QDir().mkpath(RuntimeFolder());
        QFile::setPermissions(RuntimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", RuntimeFolder());
    }

    // The runs' cache folder (the socket's private folder is under it when there is no runtime folder) and
    // runtime folder.
    QString CacheFolder() const { return m_scratch + "/cache"; }
    QString RuntimeFolder() const { return m_scratch + "/runtime"; }

    // Starts "korvel --home <home> <arguments>"; false when it did not start.
    bool Start(QProcess& process, const QStringList& arguments = {}) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (openUmask)
            process.setChildProcessModifier([] { umask(0); });
        process.start(m_binary, QStringList{"--home", m_home} + arguments);
        return process.waitForStarted();
    }

    // Runs "korvel <arguments>" to its end and answers what it printed (empty when it failed).
    QString Ask(const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(m_binary, arguments);
        if (!client.waitForFinished(30000) || client.exitCode() != 0)
            return {};
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    }

    // The running instance's window state once it answers (empty when none answered in time); with
    // `expected`, waits for that state.
    QString WaitForState(const QString& expected = {}, int timeoutMs = 60000) {
        QElapsedTimer timer;
        timer.start();
        QString state;
        while (timer.elapsed() < timeoutMs) {
            state = Ask({"--state"});
            if (!state.isEmpty() && (expected.isEmpty() || state == expected))
                return state;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(100);
        }
        return state;
    }

private:
    QString m_binary;
    QString m_home;
    QString m_scratch;

public:
    QProcessEnvironment env;
    // Starts the program as under a umask that lets everybody read and write what it makes.
    bool openUmask = false;
};
