#include "TempDatabase.h"

#include "Connection.h"
#include "DataSource.h"
#include "ProcessState.h"
#include "SeedBuilder.h"
#include "Statement.h"

#include <QDir>
#include <QFile>

#include <odbcinst.h>

namespace {

// The driver library as the driver list in force knows it, read before the list is moved.
QString CurrentDriverLibrary() {
    char value[1024] = {};
    SQLGetPrivateProfileString(DataSource::DriverName, "Driver", "", value, sizeof value, "odbcinst.ini");
    return value[0] ? QString::fromUtf8(value) : QStringLiteral("libsqlite3odbc.so");
}

bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

TempDatabase::TempDatabase(Content content) {
    m_previousCwd = QDir::currentPath();
    m_hadOdbcIni = qEnvironmentVariableIsSet("ODBCINI");
    m_hadOdbcSysIni = qEnvironmentVariableIsSet("ODBCSYSINI");
    m_previousOdbcIni = qgetenv("ODBCINI");
    m_previousOdbcSysIni = qgetenv("ODBCSYSINI");
    m_ready = SetUp(content);
}

TempDatabase::~TempDatabase() {
    CloseConnection();
    QDir::setCurrent(m_previousCwd);
    if (m_hadOdbcIni)
        qputenv("ODBCINI", m_previousOdbcIni);
    else
        qunsetenv("ODBCINI");
    if (m_hadOdbcSysIni)
        qputenv("ODBCSYSINI", m_previousOdbcSysIni);
    else
        qunsetenv("ODBCSYSINI");
    ProcessState::Reset();
}

bool TempDatabase::SetUp(Content content) {
    if (!m_dir.isValid()) {
        m_error = "cannot create a temporary folder";
        return false;
    }
    const QString driver = CurrentDriverLibrary();
    QDir home(Home());
    home.mkpath("res");
    home.mkpath("images");
    home.mkpath("odbcsys");
    const QByteArray driverList = "[" + QByteArray(DataSource::DriverName) +
                                  "]\nDescription=SQLite3 ODBC Driver\nDriver=" + driver.toUtf8() +
                                  "\nSetup=" + driver.toUtf8() + "\n";
    if (!WriteFile(OdbcSysIniDir() + "/odbcinst.ini", driverList) || !WriteFile(OdbcSysIniDir() + "/odbc.ini", "") ||
        !WriteFile(OdbcIni(), "")) {
        m_error = "cannot write the ODBC configuration files";
        return false;
    }
    qputenv("ODBCINI", OdbcIni().toUtf8());
    qputenv("ODBCSYSINI", OdbcSysIniDir().toUtf8());

    if (content == Content::Seeded) {
        if (!QFile::copy(SeedDatabase(), DatabaseFile())) {
            m_error = "cannot copy the seed database " + SeedDatabase();
            return false;
        }
        QFile::setPermissions(DatabaseFile(), QFile::permissions(DatabaseFile()) | QFile::WriteOwner);
    } else if (!SeedBuilder::Build(ContentDir(), DatabaseFile(), false, &m_error)) {
        return false;
    }
    QFile::copy(TemplateDir() + "/images/not.jpg", Home() + "/images/not.jpg");

    if (!DataSource::Register(DataSource::MainName, DatabaseFile())) {
        m_error = "cannot register the data source: " + DataSource::LastError();
        return false;
    }
    if (!QDir::setCurrent(Home())) {
        m_error = "cannot change into " + Home();
        return false;
    }
    ProcessState::Reset();
    return true;
}

QString TempDatabase::DatabaseFile() const {
    return DataSource::DatabaseFileUnder(Home());
}

bool TempDatabase::EnsureConnection() {
    if (m_connection.IsValid())
        return true;
    StatementHandle unused;
    if (!Connect(m_environment, m_connection, unused)) {
        m_lastError = LastConnectStatus().Text();
        m_connection.Reset();
        return false;
    }
    return true;
}

void TempDatabase::CloseConnection() {
    m_connection.Reset();
    m_environment.Reset();
}

bool TempDatabase::Exec(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return false;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    const bool ok = statement.Execute(sql, parameters);
    m_lastError = ok ? QString() : statement.LastStatus().Text();
    return ok;
}

std::optional<qint64> TempDatabase::QueryInt(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return std::nullopt;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    auto value = statement.ScalarInt(sql, parameters);
    m_lastError = statement.LastStatus().Ok() ? QString() : statement.LastStatus().Text();
    return value;
}

std::optional<QString> TempDatabase::QueryText(const QString& sql, const QList<SqlValue>& parameters) {
    if (!EnsureConnection())
        return std::nullopt;
    CStatement statement = CStatement::OpenOn(m_connection.Get());
    if (!statement.Execute(sql, parameters) || !statement.Fetch()) {
        m_lastError = statement.LastStatus().Text();
        return std::nullopt;
    }
    return statement.Text(1);
}

QString TempDatabase::ContentDir() {
    return QStringLiteral(KORVEL_CONTENT_DIR);
}
QString TempDatabase::SeedDatabase() {
    return QStringLiteral(KORVEL_SEED_DATABASE);
}
QString TempDatabase::TemplateDir() {
    return QStringLiteral(KORVEL_TEMPLATE_DIR);
}
