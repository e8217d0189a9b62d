/*
 * Wraps one ODBC statement handle: prepare SQL, bind SqlValue parameters, execute, fetch by
 * position, and read columns as QVariant or as optional ints and strings. Track records the status
 * of each driver call in m_status, and LastStatus reports it; both success and SQL_NO_DATA count
 * as success. The usual order is Prepare, which clears the cached column types and decides whether
 * the text writes, then ExecutePrepared, which binds into m_buffers and m_indicators. The driver
 * reads those at execute time, so they must stay untouched until the next bind. Fetch or
 * FetchAbsolute then positions a row for ReadColumn, ReadRow, Int and Text.
 */
#include "Statement.h"

#include "Connection.h"

#include <cstring>

CStatement::~CStatement() = default;

CStatement CStatement::OpenOn(SQLHDBC connection) {
    return CStatement(OpenExtraStatement(connection));
}

// Returning true for SQL_NO_DATA lets an update that matched no row succeed, so Fetch and
// FetchAbsolute test NoData themselves to turn the end of a result into false.
bool CStatement::Track(SQLRETURN rc, const char* what) {
    m_status = Odbc::Check(rc, SQL_HANDLE_STMT, m_handle.Get(), what);
    return m_status.Ok() || m_status.NoData();
}

bool CStatement::Prepare(const QString& sql) {
    if (!m_handle.IsValid()) {
        m_status = Odbc::Status{SQL_INVALID_HANDLE, "no statement (not connected)", {}};
        return false;
    }
    // A result set still open from the last execution would make the driver refuse to prepare on
    // the same handle.
    CloseCursor();
    // The cached types describe the previous result; an empty cache makes ReadColumn describe the
    // new result on first use.
    m_columnTypes.clear();
    m_writes = !sql.trimmed().startsWith("select", Qt::CaseInsensitive);
    // The UTF-8 copy lives until SQLPrepare returns, and its byte length is passed explicitly, so
    // no terminator is relied on.
    QByteArray text = sql.toUtf8();
    const bool ok = Track(SQLPrepare(m_handle.Get(), reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())),
                          "SQLPrepare");
    if (!ok)
        m_status.what += " of \"" + sql + "\"";
    return ok;
}

bool CStatement::BindParameters(const QList<SqlValue>& parameters) {
    // Dropping the old bindings first means a shorter parameter list leaves no stale binding
    // pointing into buffers about to be replaced.
    SQLFreeStmt(m_handle.Get(), SQL_RESET_PARAMS);
    // Both vectors are sized once before the loop and never grow inside it, so the addresses
    // handed to SQLBindParameter stay valid until the next bind.
    m_buffers.assign(parameters.size(), QByteArray());
    m_indicators.assign(parameters.size(), 0);
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        QByteArray& buffer = m_buffers[i];
        SQLLEN& indicator = m_indicators[i];
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN columnSize = 0;
        const auto& value = parameters[i].Value();
        if (std::holds_alternative<SqlValue::Null>(value)) {
            // For NULL the indicator alone tells the driver there is no value; the one-byte buffer
            // only supplies an address.
            indicator = SQL_NULL_DATA;
            buffer = QByteArray(1, '\0');
        } else if (auto* n = std::get_if<qint64>(&value)) {
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            // The 8 raw bytes of the integer are copied, so the bound value no longer depends on
            // the caller's list.
            buffer = QByteArray(reinterpret_cast<const char*>(n), sizeof(qint64));
            indicator = sizeof(qint64);
        } else if (auto* b = std::get_if<bool>(&value)) {
            // A bool binds as the 64-bit integer 0 or 1.
            const qint64 n01 = *b ? 1 : 0;
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            buffer = QByteArray(reinterpret_cast<const char*>(&n01), sizeof(qint64));
            indicator = sizeof(qint64);
        } else if (auto* d = std::get_if<double>(&value)) {
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            buffer = QByteArray(reinterpret_cast<const char*>(d), sizeof(double));
            indicator = sizeof(double);
        } else if (auto* bytes = std::get_if<QByteArray>(&value)) {
            // Binary data binds with its byte count as both length and column size.
            cType = SQL_C_BINARY;
            sqlType = SQL_LONGVARBINARY;
            buffer = *bytes;
            indicator = SQLLEN(bytes->size());
            columnSize = SQLULEN(bytes->size());
        } else {
            // Strings, dates and times all bind as UTF-8 text, for example a QDate becomes
            // "2024-02-29" and a QTime becomes "07:30:00" in 24-hour form.
            if (auto* s = std::get_if<QString>(&value))
                buffer = s->toUtf8();
            else if (auto* date = std::get_if<QDate>(&value))
                buffer = date->toString(Qt::ISODate).toUtf8();
            else if (auto* time = std::get_if<QTime>(&value))
                buffer = time->toString("HH:mm:ss").toUtf8();
            // Worked example: "abc" gives indicator 3 and column size 3 as VARCHAR, while 5000
            // bytes of text bind as LONGVARCHAR. Empty text has indicator 0, so it stores ''
            // rather than NULL, with column size 1.
            indicator = SQLLEN(buffer.size());
            columnSize = SQLULEN(qMax<qsizetype>(buffer.size(), 1));
            sqlType = buffer.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
        }
        // This covers an empty string or empty byte array; a NULL value already has its one-byte
        // buffer.
        if (buffer.isEmpty())
            buffer = QByteArray(1, '\0'); // a valid address even for the empty text
        // ODBC parameter numbers are 1-based, so list entry i is parameter i + 1.
        if (!Track(SQLBindParameter(m_handle.Get(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, columnSize, 0,
                                    buffer.data(), SQLLEN(buffer.size()), &indicator),
                   "SQLBindParameter"))
            return false;
    }
    return true;
}

bool CStatement::ExecutePrepared(const QList<SqlValue>& parameters) {
    if (!m_handle.IsValid())
        return false;
    // Closing first lets the same prepared statement run again while its previous result is still
    // open.
    CloseCursor();
    if (!BindParameters(parameters))
        return false;
    // Reads go on: beside a writer they never wait, and a page must still show what is stored.
    if (m_writes && Odbc::Action::LockedOut()) {
        // Nothing is executed and m_status says why.
        m_status = Odbc::LockedOutStatus("SQLExecute");
        return false;
    }
    return Track(SQLExecute(m_handle.Get()), "SQLExecute");
}

bool CStatement::Execute(const QString& sql, const QList<SqlValue>& parameters) {
    if (!Prepare(sql))
        return false;
    // On failure m_status comes from ExecutePrepared (binding, lock-out or execute), and the SQL
    // text is appended to it.
    const bool ok = ExecutePrepared(parameters);
    if (!ok)
        m_status.what += " of \"" + sql + "\"";
    return ok;
}

bool CStatement::Fetch() {
    if (!m_handle.IsValid())
        return false;
    return Track(SQLFetch(m_handle.Get()), "SQLFetch") && !m_status.NoData();
}

bool CStatement::FetchAbsolute(int position) {
    // Positions below 1 are refused before the driver is called; a position past the last row
    // gives SQL_NO_DATA and so false.
    if (!m_handle.IsValid() || position < 1)
        return false;
    return Track(SQLFetchScroll(m_handle.Get(), SQL_FETCH_ABSOLUTE, position), "SQLFetchScroll") && !m_status.NoData();
}

int CStatement::ColumnCount() {
    // Stays 0 without a handle or when the statement produced no result set.
    SQLSMALLINT count = 0;
    if (m_handle.IsValid())
        Track(SQLNumResultCols(m_handle.Get(), &count), "SQLNumResultCols");
    return count;
}

int CStatement::ColumnIndex(const QString& name) {
    const int count = ColumnCount();
    for (int c = 1; c <= count; ++c) {
        // A name longer than 127 bytes is truncated by the driver, and length then reports the
        // full length.
        SQLCHAR buffer[128];
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(m_handle.Get(), SQLUSMALLINT(c), buffer, sizeof buffer, &length, &type, &size,
                                          &digits, &nullable)))
            continue;
        // Clamping keeps the decode within the buffer; a reported length of 200 reads only 127
        // bytes.
        const int used = qBound(0, int(length), int(sizeof buffer) - 1);
        if (QString::fromUtf8(reinterpret_cast<const char*>(buffer), used).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

QVariant CStatement::ReadColumn(int column) {
    // The types are described once per Prepare, so re-executing the same prepared statement and
    // reading many rows costs no further describe calls.
    if (m_columnTypes.isEmpty()) {
        const int count = ColumnCount();
        for (int c = 1; c <= count; ++c) {
            // SQLDescribeCol, not SQLColAttribute: the SQLite driver answers the concise type of every
            // column but the first as SQL_CHAR.
            SQLCHAR name[2];
            // Only the type is wanted, so the 2-byte name buffer is allowed to truncate. If the
            // describe call fails, the SQL_VARCHAR default makes the column read as text.
            SQLSMALLINT nameLength = 0, type = SQL_VARCHAR, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(m_handle.Get(), SQLUSMALLINT(c), name, sizeof name, &nameLength, &type, &size, &digits,
                           &nullable);
            m_columnTypes.append(type);
        }
    }
    // Column 0 and columns past the last one give a null QVariant.
    if (column < 1 || column > m_columnTypes.size())
        return {};
    const SQLHSTMT h = m_handle.Get();
    const SQLUSMALLINT c = SQLUSMALLINT(column);
    SQLLEN indicator = 0;
    switch (m_columnTypes[column - 1]) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    // Every integer kind, bit included, is read as a 64-bit integer.
    case SQL_BIT: {
        qint64 value = 0;
        if (!Track(SQLGetData(h, c, SQL_C_SBIGINT, &value, sizeof value, &indicator), "SQLGetData") ||
            indicator == SQL_NULL_DATA)
            return {};
        return value;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    // Numeric and decimal columns come back as double, not as exact decimals.
    case SQL_DECIMAL: {
        double value = 0;
        if (!Track(SQLGetData(h, c, SQL_C_DOUBLE, &value, sizeof value, &indicator), "SQLGetData") ||
            indicator == SQL_NULL_DATA)
            return {};
        return value;
    }
    default:
        break;
    }
    // Text, dates, times and binary data arrive in pieces: a memo may be longer than any fixed buffer.
    const bool binary = m_columnTypes[column - 1] == SQL_BINARY || m_columnTypes[column - 1] == SQL_VARBINARY ||
                        m_columnTypes[column - 1] == SQL_LONGVARBINARY;
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
    // The driver NUL-terminates character data, so a full text chunk carries 8191 bytes of
    // payload, while a binary chunk carries all 8192.
    const int terminator = binary ? 0 : 1;
    QByteArray result;
    char chunk[8192];
    for (;;) {
        const SQLRETURN rc = SQLGetData(h, c, cType, chunk, sizeof chunk, &indicator);
        // SQL_NO_DATA here means the column's data was already taken by an earlier call, which
        // yields an empty result.
        if (rc == SQL_NO_DATA)
            break;
        if (!Track(rc, "SQLGetData"))
            return {};
        if (indicator == SQL_NULL_DATA)
            return {};
        // Worked example for a 20000-byte memo: the first call reports 20000 and 8191 bytes are
        // appended; the second reports 11809 and another 8191 are appended. The third returns
        // SQL_SUCCESS with 3618, which ends the loop at 20000 bytes.
        const bool more =
            rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof chunk) - terminator);
        const qsizetype got = more ? qsizetype(sizeof chunk) - terminator : qsizetype(indicator);
        result.append(chunk, got);
        if (!more)
            break;
    }
    if (binary)
        return result;
    const QString text = QString::fromUtf8(result);
    switch (m_columnTypes[column - 1]) {
    case SQL_TYPE_DATE:
    case SQL_DATE: {
        // Only the first 10 characters are parsed, so "2024-02-29 00:00:00" still yields a date;
        // unparsable text is returned as it was stored.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    case SQL_TYPE_TIME:
    case SQL_TIME: {
        // The "H" format accepts both "7:30:00" and "07:30:00"; any other text is returned
        // unchanged.
        QTime time = QTime::fromString(text, "H:mm:ss");
        return time.isValid() ? QVariant(time) : QVariant(text);
    }
    default:
        return text;
    }
}

CRow CStatement::ReadRow(int firstColumn, int rowIdColumn) {
    const int count = ColumnCount();
    qint64 rowId = 0;
    // The row id is read before the value columns. The cursor calls ReadRow(2, 1), so column 1
    // (the rowid) is not repeated among the values.
    if (rowIdColumn > 0)
        rowId = ReadColumn(rowIdColumn).toLongLong();
    QList<QVariant> values;
    // With 5 columns and firstColumn 2 this reserves 4 values; qMax keeps the reservation from
    // going negative.
    values.reserve(qMax(0, count - firstColumn + 1));
    for (int c = firstColumn; c <= count; ++c)
        values.append(ReadColumn(c));
    return CRow(rowId, std::move(values));
}

std::optional<qint64> CStatement::Int(int column) {
    if (!m_handle.IsValid())
        return std::nullopt;
    qint64 value = 0;
    SQLLEN indicator = 0;
    // Int reads straight from the driver as a 64-bit integer, without the type cache ReadColumn
    // uses, and leaves the conversion to the driver.
    if (!Track(SQLGetData(m_handle.Get(), SQLUSMALLINT(column), SQL_C_SBIGINT, &value, sizeof value, &indicator),
               "SQLGetData") ||
        indicator == SQL_NULL_DATA)
        return std::nullopt;
    return value;
}

std::optional<QString> CStatement::Text(int column) {
    if (!m_handle.IsValid())
        return std::nullopt;
    // Going through ReadColumn means long text is read in chunks, and a date or time column comes
    // back as its string form.
    const QVariant v = ReadColumn(column);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> CStatement::ScalarInt(const QString& sql, const QList<SqlValue>& parameters) {
    // An empty result makes Fetch false and gives nullopt; a NULL aggregate such as max over no
    // rows gives nullopt through Int.
    if (!Execute(sql, parameters) || !Fetch())
        return std::nullopt;
    auto value = Int(1);
    // The value is read before the cursor is closed, so the next statement on this handle starts
    // with no open result.
    CloseCursor();
    return value;
}

void CStatement::CloseCursor() {
    if (m_handle.IsValid())
        SQLFreeStmt(m_handle.Get(), SQL_CLOSE); // no cursor open is fine: closing is what we want
}

qint64 CStatement::AffectedRows() {
    SQLLEN rows = 0;
    // Stays 0 without a handle; otherwise it is whatever SQLRowCount reports for the last
    // execution.
    if (m_handle.IsValid())
        SQLRowCount(m_handle.Get(), &rows);
    return rows;
}
