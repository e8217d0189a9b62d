/*
 * Builds and removes the throw-away home that the header describes. The constructor records the
 * working directory and ODBCINI first. SetUp then runs its steps in a fixed order and stops at the
 * first failure with m_error set, and the destructor undoes them. The query helpers share one
 * connection that EnsureConnection opens on first use, and each records its own error in
 * m_lastError.
 */
#include "TempDatabase.h"

#include "Connection.h"
#include "DataSource.h"
#include "ProcessState.h"
#include "SeedBuilder.h"
#include "Statement.h"

#include <QDir>
#include <QFile>

#include <odbcinst.h>

TempDatabase::TempDatabase(Content content) {
    m_previousCwd = QDir::currentPath();
    // Whether ODBCINI was set at all is kept apart from its value, so the destructor can tell
    // unset from set to empty.
    m_hadOdbcIni = qEnvironmentVariableIsSet("ODBCINI");
    m_previousOdbcIni = qgetenv("ODBCINI");
    m_ready = SetUp(content);
}

TempDatabase::~TempDatabase() {
    // The connection is closed before the working directory and ODBCINI are restored. The folder
    // itself goes when m_dir is destroyed after this body.
    CloseConnection();
    QDir::setCurrent(m_previousCwd);
    if (m_hadOdbcIni)
        qputenv("ODBCINI", m_previousOdbcIni);
    else
        qunsetenv("ODBCINI");
    // Leaves no process-wide data-layer state that points at the removed home.
    ProcessState::Reset();
}

bool TempDatabase::SetUp(Content content) {
    // A folder that could not be created leaves Home() unusable, so nothing else is tried.
    if (!m_dir.isValid()) {
        m_error = "cannot create a temporary folder";
        return false;
    }
    QDir home(Home());
    home.mkpath("res");
    home.mkpath("images");
    // An empty user data-source file, so the registration below starts from nothing.
    if (!WriteFile(OdbcIni(), "")) {
        m_error = "cannot write the ODBC configuration files";
        return false;
    }
    // Only the user data sources move: the driver manager reads the driver list's folder once per
    // process and keeps it, so the machine's driver list stays in force (and is only read here).
    qputenv("ODBCINI", OdbcIni().toUtf8());

    if (content == Content::Seeded) {
        // QFile::copy does not overwrite an existing file. The fresh temporary folder has none.
        if (!QFile::copy(SeedDatabase(), DatabaseFile())) {
            m_error = "cannot copy the seed database " + SeedDatabase();
            return false;
        }
        // A copy can keep the seed's read-only permission, and the tests write to the file.
        QFile::setPermissions(DatabaseFile(), QFile::permissions(DatabaseFile()) | QFile::WriteOwner);
    } else if (!SeedBuilder::Build(ContentDir(), DatabaseFile(), false, &m_error)) {
        return false;
    }
    // The copy's result is not checked, so a missing image does not fail the set-up.
    QFile::copy(TemplateDir() + "/images/not.jpg", Home() + "/images/not.jpg");

    if (!DataSource::Register(DataSource::MainName, DatabaseFile())) {
        m_error = "cannot register the data source: " + DataSource::LastError();
        return false;
    }
    if (!QDir::setCurrent(Home())) {
        m_error = "cannot change into " + Home();
        return false;
    }
    // Reset only after the change into the home, so the next cursor's one-time set-up starts
    // there.
    ProcessState::Reset();
    // What the first cursor's set-up would take as the home's file; a connection made before any cursor (a
    // dialog's own, the start page's) opens it too.
    ProcessState::SetDatabaseFile(DatabaseFile());
    return true;
}

QString TempDatabase::DatabaseFile() const {
    return DataSource::DatabaseFileUnder(Home());
}

bool TempDatabase::EnsureConnection() {
    // The connection is opened once and reused by every query helper until CloseConnection.
    if (m_connection.IsValid())
        return true;
    StatementHandle unused;
    // Connect also fills a statement handle, which is not needed here.
    if (!Connect(m_environment, m_connection, unused, DatabaseFile())) {
        m_lastError = LastConnectStatus().Text();
        // Leaves the handle empty so the next call tries to connect again.
        m_connection.Reset();
        return false;
    }
    return true;
}

void TempDatabase::CloseConnection() {
    // The connection is released before the environment it was allocated on.
    m_connection.Reset();
    m_environment.Reset();
}

bool TempDatabase::Exec(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return false;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    const bool ok = statement.Execute(sql, parameters);
    // A success clears an earlier error.
    m_lastError = ok ? QString() : statement.LastStatus().Text();
    return ok;
}

std::optional<qint64> TempDatabase::QueryInt(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return std::nullopt;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    auto value = statement.ScalarInt(sql, parameters);
    // The error comes from the status, not the value, so a failed query and a NULL result both
    // give nullopt.
    m_lastError = statement.LastStatus().Ok() ? QString() : statement.LastStatus().Text();
    return value;
}

std::optional<QString> TempDatabase::QueryText(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return std::nullopt;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    // A query with no row gives nullopt, like a failed one. Only the first column of the first row
    // is returned.
    if (!statement.Execute(sql, parameters) || !statement.Fetch()) {
        m_lastError = statement.LastStatus().Text();
        return std::nullopt;
    }
    return statement.Text(1);
}

QByteArray TempDatabase::ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempDatabase::WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate replaces old content. Success needs every byte written, and empty bytes leave an
    // empty file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString TempDatabase::ContentDir() {
    // The path is fixed by the build through the macro.
    return QStringLiteral(KORVEL_CONTENT_DIR);
}
QString TempDatabase::SeedDatabase() {
    return QStringLiteral(KORVEL_SEED_DATABASE);
}
QString TempDatabase::TemplateDir() {
    return QStringLiteral(KORVEL_TEMPLATE_DIR);
}
