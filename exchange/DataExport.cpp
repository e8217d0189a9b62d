/*
 * Reads each kind of record from the database as text cells and writes them out as CSV files or as
 * one workbook. ReadKind runs the kind's export SELECT, formats each column, fills in unit texts,
 * and notes which side rows exist and whose row it is; FillNames then turns id columns into names.
 * FileRows splits strength days into set rows for the file. Export drives these steps kind by kind
 * and stops at the first error. CDataImport::Compare also reads through ReadKind, so stored and
 * imported rows are formatted alike.
 */
#include "DataExport.h"

#include "CsvFile.h"
#include "SetRows.h"
#include "Statement.h"
#include "XlsxFile.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSaveFile>

namespace Exchange {

KindRows ReadKind(SQLHDBC connection, const Kind& kind, std::optional<int> user) {
    KindRows result;
    CStatement statement = CStatement::OpenOn(connection);
    QList<SqlValue> parameters;
    // The user is bound only for kinds with a user column, and ExportSelect is given that same
    // condition.
    if (user && kind.userColumn)
        parameters << *user;
    if (!statement.Execute(ExportSelect(kind, user && kind.userColumn), parameters)) {
        result.error = QString("%1 could not be read: %2").arg(kind.name, statement.LastStatus().Text());
        return result;
    }
    const qsizetype fields = kind.fields.size();
    QHash<int, QHash<int, QString>> units; // user -> unit -> text, asked of the registry once per user
    while (statement.Fetch()) {
        const CRow row = statement.ReadRow();
        // The result columns are the kind's fields, then one column per side whose null marks a
        // missing side row, then the owner. Example: 4 fields and 2 sides put the side columns at
        // 5 and 6 and the owner at 7.
        const int owner = int(row.Int(int(fields + kind.sides.size()) + 1));
        QList<Cell> cells;
        cells.reserve(fields);
        for (qsizetype i = 0; i < fields; ++i) {
            const Field& field = kind.fields[i];
            if (field.unit != UnitOf::None) {
                // A unit text is looked up once per owner and unit. An empty result is looked up
                // again on every row.
                QString& text = units[owner][int(field.unit)];
                if (text.isEmpty())
                    text = UnitText(field.unit, owner);
                cells << text;
            } else {
                cells << FormatCell(field, row.Value(int(i) + 1));
            }
        }
        QList<bool> present;
        for (qsizetype s = 0; s < kind.sides.size(); ++s)
            present << !row.IsNull(int(fields + s) + 1);
        result.rows << cells;
        result.sidePresent << present;
        result.users << owner;
    }
    // Names are filled after all rows are read, from the id cells formatted above.
    FillNames(connection, kind.fields, result.rows);
    return result;
}

void FillNames(SQLHDBC connection, const QList<Field>& fields, QList<QList<Cell>>& rows) {
    // The catalogues the name columns look ids up in, and where each name column's ids stand.
    QHash<int, QHash<qint64, QString>> catalogues;
    QList<qsizetype> idsAt(fields.size(), -1);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        if (field.type != CellType::Names)
            continue;
        for (qsizetype j = 0; j < fields.size(); ++j)
            if (qstrcmp(fields[j].header, field.idsOf) == 0)
                idsAt[i] = j;
        // Each catalogue is queried once, however many name columns use it; a failed query leaves
        // it empty.
        if (!catalogues.contains(int(field.catalogue))) {
            QHash<qint64, QString>& names = catalogues[int(field.catalogue)];
            CStatement lookup = CStatement::OpenOn(connection);
            // A set's weight is an id in the weight list; its reader wants the weight itself.
            const char* query = field.catalogue == Catalogue::Exercises ? "SELECT ID, ExName FROM ExSetupDB"
                                : field.catalogue == Catalogue::Meals   ? "SELECT ID, meal FROM MealsSetupDB"
                                                                        : "SELECT ID, CAST(Weights AS TEXT) FROM WeightsDB";
            if (lookup.Execute(query))
                while (lookup.Fetch()) {
                    const QString name = lookup.Text(2).value_or(QString());
                    // Weights as every number of the files is written: the shortest text that reads back the same.
                    names.insert(lookup.Int(1).value_or(0),
                                 field.catalogue == Catalogue::Weights
                                     ? QString::number(name.toDouble(), 'g', QLocale::FloatingPointShortest)
                                     : name);
                }
        }
    }
    // When there are no name columns, the rows are left untouched.
    if (catalogues.isEmpty())
        return;
    for (QList<Cell>& cells : rows)
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].type == CellType::Names) {
                const QString names = NamesText(catalogues.value(int(fields[i].catalogue)), cells.value(idsAt[i]));
                cells[i] = names.isEmpty() ? Cell() : Cell(names);
            }
}

KindRows FileRows(SQLHDBC connection, const Kind& kind, KindRows stored) {
    // Only bodyParts kinds are split. Every other kind's stored rows pass through, an error
    // included.
    if (!kind.bodyParts)
        return stored;
    KindRows file;
    file.error = stored.error;
    // Each set row copies its day's side flags and user, which keeps the three lists the same
    // length.
    for (qsizetype r = 0; r < stored.rows.size(); ++r)
        for (const QList<Cell>& row : SplitSets(kind, stored.rows[r])) {
            file.rows << row;
            file.sidePresent << stored.sidePresent[r];
            file.users << stored.users[r];
        }
    // The split rows are in fileFields order, so names are filled against that field list.
    FillNames(connection, kind.fileFields, file.rows);
    return file;
}

std::optional<int> FindUser(SQLHDBC connection, const QString& nameOrId) {
    CStatement statement = CStatement::OpenOn(connection);
    bool isNumber = false;
    const int id = nameOrId.toInt(&isNumber);
    // The text is tried as an id first; if no user has that id, it is tried as a name. Example:
    // "3" finds user 3, or otherwise a user named "3".
    if (isNumber && statement.ScalarInt("SELECT count(*) FROM UserDB WHERE ID = ?", {id}).value_or(0) > 0)
        return id;
    if (auto found =
            statement.ScalarInt("SELECT ID FROM UserDB WHERE UserName = ? COLLATE NOCASE ORDER BY ID", {nameOrId}))
        return int(*found);
    return std::nullopt;
}

namespace {

QString WriteCsv(const QString& path, const Kind& kind, const KindRows& rows) {
    QByteArray bytes;
    QList<Cell> header;
    for (const QString& name : Headers(kind))
        header << name;
    bytes += Csv::Record(header);
    for (const QList<Cell>& row : rows.rows)
        bytes += Csv::Record(row);
    // Written aside and renamed over the old file at the end: a failed export never leaves half a file.
    QSaveFile file(path);
    // If any of the three steps fails, an older file at the path is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

} // namespace

ExportResult Export(SQLHDBC connection, const QString& folder, std::optional<int> user, Format format,
                    const Progress& progress) {
    ExportResult result;
    if (!QDir().mkpath(folder)) {
        result.error = QString("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QList<Kind>& kinds = Kinds();
    QList<KindRows> read;
    // Kinds are handled in Kinds() order. For CSV each file is written as soon as its kind is
    // read, so an error stops the loop with the earlier files already written and listed in
    // result.files.
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        KindRows stored = ReadKind(connection, kinds[k], user);
        if (!stored.error.isEmpty()) {
            result.error = stored.error;
            return result;
        }
        // The count is taken before FileRows, so a strength day counts once however many set rows
        // it has.
        result.rows += int(stored.rows.size());
        KindRows rows = FileRows(connection, kinds[k], std::move(stored));
        if (format == Format::Csv) {
            const QString path = QDir(folder).filePath(QString(kinds[k].name) + ".csv");
            result.error = WriteCsv(path, kinds[k], rows);
            if (!result.error.isEmpty())
                return result;
            result.files << path;
        } else {
            // For a workbook, every kind's rows stay in memory until the single write at the end.
            read << std::move(rows);
        }
        if (progress)
            progress(int(k) + 1, int(kinds.size()));
    }
    if (format == Format::Xlsx) {
        const QString path = QDir(folder).filePath("korvel.xlsx");
        result.error = Xlsx::WriteWorkbook(path, kinds, read);
        if (result.error.isEmpty())
            result.files << path;
    }
    return result;
}

} // namespace Exchange
