#pragma once

#include "DataSource.h"
#include "Odbc.h"

#include <QString>

#include <optional>

// The pieces every copy of a database file is made of, whoever keeps it (a cycle backup, a safety copy):
// SQLite's own consistent copy into a passing file, a connection of its own to that file, SQLite's check,
// and the rename that puts a checked copy in place in one step. Each failure comes back as the sentence
// that says why; nothing here shows anything.
namespace VerifiedCopy {

// The files SQLite keeps beside a database file; a stale one must never meet another file of that name.
void RemoveCompanions(const QString& file);
// The file and its companions.
void Remove(const QString& file);

// VACUUM INTO target (made absolute) on the live connection: one consistent state of the database,
// whatever the other connections (the handheld's conduit among them) write meanwhile; a copy of the file
// could catch half a transaction. The target must not exist.
std::optional<QString> CopyInto(SQLHDBC live, const QString& target);

// SQLite's full integrity check on a connection to the copy: nothing when it answers "ok".
std::optional<QString> IntegrityProblem(SQLHDBC copy);

// A connection of its own to a database file, made without the process-wide connection state, so that a
// worker thread may hold one. Closed when the object goes.
class FileConnection {
public:
    explicit FileConnection(const QString& file, DataSource::Journal journal = DataSource::Journal::Wal);
    ~FileConnection();
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    bool Connected() const { return m_connected; }
    const Odbc::Status& Status() const { return m_status; }
    SQLHDBC Get() const { return m_connection.Get(); }

private:
    EnvHandle m_environment;
    ConnectionHandle m_connection;
    Odbc::Status m_status;
    bool m_connected = false;
};

// Closing the last connection to a copy writes SQLite's log into the file; a log left over holds what the
// file itself lacks. Nothing when no log with content is left beside file.
std::optional<QString> LogLeftOver(const QString& file);

// Renames from to to in one step, replacing to; companions of an older `to` go first, SQLite would
// otherwise play them into the new file.
std::optional<QString> PutInPlace(const QString& from, const QString& to);

} // namespace VerifiedCopy
