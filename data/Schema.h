#pragma once

#include "SqlValue.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the program knows about each table beyond its column order (which lives in
// resources/db/schema.sql): the columns the write rules treat specially.
namespace Schema {

struct TableInfo {
    const char* name;
    // Column that takes the next even desktop id on insert (NewId); null for tables whose key is
    // computed by the caller or that have none.
    const char* newIdColumn;
    // The attribute byte; null for tables the handheld does not synchronise.
    const char* attributeColumn;
    // Written 0 on insert, never updated; null where the table has none.
    const char* handheldIdColumn;
    // A 16-bit mark written 1 on insert and never updated; null where the table has none.
    const char* markColumn;
    // The columns that say which record a row is ("ID"; "UserID,category,day" for the daily rows), comma
    // separated. An update names them with the values the page was shown, beside the rowid: SQLite hands a
    // freed rowid to the next insert, so after the conduit deleted and inserted, a rowid alone can name
    // another record. Null for tables whose rows no page edits by key.
    const char* keyColumns = nullptr;
};

// The key columns of a table, in order; empty when it has none.
QStringList KeyColumns(const TableInfo& table);

// The table of that name (case ignored), or null.
const TableInfo* FindTable(const QString& name);
// Every table of the database, in the order of the schema.
const QList<TableInfo>& Tables();

// The statement that marks every row of a table, as a new cycle does before it hands the database to
// the handheld: "update <table> set <attribute> = 85" for UserDB, "... = 78" for the others.
QString AttributeResetStatement(const QString& table);
// The tables a new cycle resets, in the order it resets them.
QStringList AttributeResetTables();

// The rows that make up one user's data, table by table, in an order a deletion can follow (a measurement's
// details go before the measurement they are found by). `owned` selects the user's rows; every "?" in it
// stands for the user id. Deleting a user, cutting a backup down to one user and checking that a backup
// holds a user's cycle all use these conditions, so the three can never disagree on what a user's data is.
// Vitals and sleep are not in it: they outlive a cycle.
struct UserRows {
    const char* table;
    const char* owned;
};
const QList<UserRows>& UserRowSets();
// The user id once for each "?" of the condition.
QList<SqlValue> UserRowParameters(const UserRows& rows, int user);

// Readers' buffer sizes (bytes including the terminator) of the texts the pages edit.
inline constexpr int UserNameSize = 21;
inline constexpr int GoalSize = 4097;
inline constexpr int ExNameSize = 101;
inline constexpr int MemoSize = 65535;

} // namespace Schema
