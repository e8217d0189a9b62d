#pragma once

#include "Odbc.h"
#include "SqlValue.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A throw-away home with its own database, for tests that go through the real ODBC driver.
//
// On construction it
//  - creates a temporary folder that is the home: res/LumoraDB.mdb (fresh from the schema, or a copy of
//    the seed database the build made) and images/not.jpg;
//  - points ODBCINI (user data sources) at a file in that folder; the driver list stays the machine's
//    (the driver manager fixes its folder once per process), and nothing here writes it;
//  - registers the data source "LumoraDB" for the database;
//  - changes into the home and resets the process-wide data-layer state, so the next cursor runs the
//    one-time set-up as at a program start (the home's file is the process's database file already).
// On destruction it restores the working directory and the environment and removes the folder.
// Cursors and connections must be gone before the fixture is destroyed.
class TempDatabase {
public:
    enum class Content { Empty, Seeded };

    explicit TempDatabase(Content content = Content::Empty);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    // False (with Error()) when any step of the set-up failed.
    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }

    QString Home() const { return m_dir.path(); }
    QString DatabaseFile() const;
    QString OdbcIni() const { return Home() + "/odbc.ini"; }

    // Arranging and checking data on a connection of the fixture's own.
    bool Exec(const QString& sql, const QList<SqlValue>& parameters = {});
    std::optional<qint64> QueryInt(const QString& sql, const QList<SqlValue>& parameters = {});
    std::optional<QString> QueryText(const QString& sql, const QList<SqlValue>& parameters = {});
    QString LastError() const { return m_lastError; }
    // Closes the fixture's connection (for tests that need the file to themselves).
    void CloseConnection();

    // A whole file's bytes (empty when it cannot be read), and a file written anew with bytes.
    static QByteArray ReadFile(const QString& path);
    static bool WriteFile(const QString& path, const QByteArray& bytes);

    // Where the build keeps the delivered content, the seed database and the template of a new home.
    static QString ContentDir();
    static QString SeedDatabase();
    static QString TemplateDir();

private:
    bool SetUp(Content content);
    bool EnsureConnection();

    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_error;
    QString m_lastError;
    QString m_previousCwd;
    QByteArray m_previousOdbcIni;
    bool m_hadOdbcIni = false;
    EnvHandle m_environment;
    ConnectionHandle m_connection;
};
