#pragma once

#include "ExchangeKinds.h"
#include "Odbc.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Export of the users' data: one CSV file per kind, or one workbook with a sheet per kind. Every kind is
// read by one SELECT, so each is a consistent picture even while another Korvel writes (the file is in WAL
// mode: a reader never blocks a writer, and never holds a transaction open between kinds).
namespace Exchange {

enum class Format { Csv, Xlsx };

// Called after each kind: kinds done and the number of kinds. The page moves its progress bar with it.
using Progress = std::function<void(int done, int total)>;

// The rows of one kind as cells, in the export's order: one per stored row (the main table's), in the order
// of the kind's fields.
struct KindRows {
    QList<QList<Cell>> rows;
    QList<QList<bool>> sidePresent; // per row, whether each side row exists
    QList<int> users;               // per row, its user (0 for the catalogue)
    QString error;                  // why the kind could not be read; empty when it was
};
KindRows ReadKind(SQLHDBC connection, const Kind& kind, std::optional<int> user = std::nullopt);
// The rows as the kind's file has them: a strength sheet's days as their set rows, each with its day's
// side rows and user; every other kind's as they are.
KindRows FileRows(SQLHDBC connection, const Kind& kind, KindRows stored);
// Fills the name columns of rows (cells in the order of fields) from the ids beside them.
void FillNames(SQLHDBC connection, const QList<Field>& fields, QList<QList<Cell>>& rows);

// The user named by id or, failing that, by name (case ignored); nullopt when there is none.
std::optional<int> FindUser(SQLHDBC connection, const QString& nameOrId);

struct ExportResult {
    QStringList files; // written, in the order of the kinds
    int rows = 0;      // rows of the database: a strength sheet's day is one, however many set rows it has
    QString error;     // empty when everything was written
};
// Writes into folder (made when missing): <kind>.csv for every kind, or korvel.xlsx. With a user, that
// user's rows only (the meal catalogue is everybody's and always goes whole).
ExportResult Export(SQLHDBC connection, const QString& folder, std::optional<int> user, Format format,
                    const Progress& progress = {});

} // namespace Exchange
