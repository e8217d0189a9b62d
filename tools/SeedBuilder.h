#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Builds the database a new home starts with, straight through SQLite (it runs at build time, where no
// data source is set up): the schema, and on request the delivered content — the food table, the
// weight list, the tips and the starter exercise catalogue. No user row: the start page creates the
// default user.
namespace SeedBuilder {

// contentDir holds schema.sql, usda-foods.csv, exercises.sql and tips.sql. databaseFile is replaced.
bool Build(const QString& contentDir, const QString& databaseFile, bool withContent, QString* error);

// Rows per table of a database file, in the schema's order.
QList<QPair<QString, qint64>> RowCounts(const QString& databaseFile);

// Splits one CSV line (RFC 4180: quoted fields, doubled quotes inside them; no line breaks in fields).
QList<QString> SplitCsvLine(const QString& line);

// The weight list: ID n holds 2.5 * (n - 1) pounds for n = 1 .. 201.
inline constexpr int WeightCount = 201;
inline constexpr double WeightStep = 2.5;

} // namespace SeedBuilder
