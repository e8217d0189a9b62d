/*
 * Checks CSV files against the kinds an export writes, then writes them into the database in one
 * transaction. Prepare finds the files and ReadFile parses each into Planned rows, which hold the
 * values to store and the cells as an export would format them. JoinDays merges a strength sheet's
 * set rows into days, the user checks run across all files, and Compare matches each row by key
 * against the stored rows to mark it new, changed or unchanged. Every problem goes through Fault.
 * Apply runs only when Prepare found none, writes each row that differs through Write, and commits
 * only if every write succeeds.
 */
#include "DataImport.h"

#include "CsvFile.h"
#include "SetRows.h"
#include "Statement.h"
#include "TableCursor.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Exchange {

namespace {

// A value as the database would hand it back, so that it is formatted for the comparison exactly as an export
// of the stored row is.
QVariant AsStored(const SqlValue& value) {
    // Compare works on cell texts, so a parsed value is turned into what a fetched column would
    // give: a bool becomes a 0 or 1 integer and null an empty QVariant.
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, SqlValue::Null>)
                return {};
            else if constexpr (std::is_same_v<T, bool>)
                return qint64(v);
            else
                return QVariant::fromValue(v);
        },
        value.Value());
}

// The key fields' texts are joined in field order, with null as empty. The separator keeps "ab"
// plus "c" apart from "a" plus "bc". The same function keys stored and imported rows, so equal
// keys give equal texts.
QString KeyText(const Kind& kind, const QList<Cell>& cells) {
    QStringList parts;
    for (qsizetype i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].key)
            parts << cells[i].value_or(QString());
    return parts.join(QChar(0x1f));
}

QString KeyNames(const Kind& kind) {
    QStringList names;
    for (const Field& field : kind.fields)
        if (field.key)
            names << field.header;
    return names.join(", ");
}

// The most users the database may hold after an import; Prepare counts stored ids and imported ids
// together.
const int kMaxUsers = 5;

} // namespace

void CDataImport::Fault(const QString& text) {
    // Every fault is counted, but only the first kShownErrors are kept as text. Errors adds one
    // line for the rest, e.g. "... and 3 more".
    if (m_faults++ < kShownErrors)
        m_errors << text;
}

QStringList CDataImport::Errors() const {
    QStringList errors = m_errors;
    if (m_faults > kShownErrors)
        errors << QString("... and %1 more").arg(m_faults - kShownErrors);
    return errors;
}

int CDataImport::Writes() const {
    int writes = 0;
    for (const KindPlan& plan : m_plans)
        for (const Planned& row : plan.rows)
            writes += row.change != Change::Unchanged;
    return writes;
}

bool CDataImport::ReadFile(const QString& path, KindPlan& plan) {
    const Kind& kind = *plan.kind;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fault(QString("%1: cannot be read: %2").arg(name, file.errorString()));
        return false;
    }
    const Csv::Table table = Csv::Parse(file.readAll());
    if (!table.error.isEmpty()) {
        Fault(QString("%1: %2").arg(name, table.error));
        return false;
    }
    // The header names the columns; their order is free, but every column must be there once and no other.
    const QList<Field>& fileFields = kind.fileFields;
    const Csv::Row& header = table.rows.first();
    QHash<QString, int> columnOf;
    bool sound = true;
    for (qsizetype c = 0; c < header.cells.size(); ++c) {
        // Titles are trimmed and lower-cased before matching, so " Date " matches a field headed
        // "date".
        const QString title = header.cells[c].value_or(QString()).trimmed().toLower();
        const bool known = std::any_of(fileFields.begin(), fileFields.end(),
                                       [&title](const Field& field) { return title == field.header; });
        if (!known || columnOf.contains(title)) {
            Fault(QString("%1: line %2: the column \"%3\" is %4")
                      .arg(name)
                      .arg(header.line)
                      .arg(title, known ? "there twice"
                                        : QString("not one of %1 (%2)").arg(kind.name, Headers(kind).join(", "))));
            sound = false;
        }
        // Unknown and repeated titles are stored too, with the later position winning, but by then
        // the file is already marked unsound.
        columnOf.insert(title, int(c));
    }
    for (const Field& field : fileFields)
        if ((field.column || (field.type != CellType::Unit && field.type != CellType::Names)) &&
            !columnOf.contains(field.header)) {
            Fault(QString("%1: line %2: the column \"%3\" is missing").arg(name).arg(header.line).arg(field.header));
            sound = false;
        }
    if (!sound)
        return false;

    // The records in the file's columns (a missing unit or name column is no value), then for a strength
    // sheet the set rows of each day joined into the day.
    QList<int> cellOf; // where each of the file's fields stands in its rows (-1: not there)
    for (const Field& field : fileFields)
        cellOf << columnOf.value(QString::fromLatin1(field.header), -1);
    QList<SetRow> records;
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const Csv::Row& row = table.rows[r];
        // A row with the wrong number of cells is reported and dropped.
        if (row.cells.size() != header.cells.size()) {
            Fault(QString("%1: line %2: %3 cells where the header has %4")
                      .arg(name)
                      .arg(row.line)
                      .arg(row.cells.size())
                      .arg(header.cells.size()));
            continue;
        }
        SetRow record{row.line, {}};
        record.cells.reserve(cellOf.size());
        for (const int c : cellOf)
            record.cells << (c < 0 ? Cell() : row.cells[c]);
        records << record;
    }
    if (kind.bodyParts)
        records = JoinDays(name, kind, records);

    QHash<QString, int> lineOfKey;
    for (const SetRow& row : records) {
        Planned planned;
        planned.line = row.line;
        planned.values.kind = &kind;
        planned.values.values.reserve(kind.fields.size());
        planned.cells.reserve(kind.fields.size());
        bool rowSound = true;
        for (qsizetype f = 0; f < kind.fields.size(); ++f) {
            const Field& field = kind.fields[f];
            const Cell& cell = row.cells[f];
            // Stored-unit cells only confirm that the file's numbers are in the units the database
            // holds. A null cell passes.
            if (field.unit == UnitOf::LengthStored || field.unit == UnitOf::WeightStored) {
                // The values are read as stored; a sheet converted to other units must not pass unnoticed.
                const QString stored = UnitText(field.unit, 0);
                if (cell && *cell != stored) {
                    Fault(QString("%1: line %2: %3 is \"%4\", but the values must be in %5")
                              .arg(name)
                              .arg(row.line)
                              .arg(field.header, *cell, stored));
                    rowSound = false;
                }
            }
            // A field without a column keeps its text for the key and the comparison, but stores
            // null.
            if (!field.column) {
                planned.cells << cell;
                planned.values.values << SqlValue::NullValue();
                continue;
            }
            const Parsed parsed = ParseCell(field, cell);
            if (!parsed.error.isEmpty()) {
                Fault(QString("%1: line %2: %3").arg(name).arg(row.line).arg(parsed.error));
                rowSound = false;
                // A bad field does not stop the other fields from being checked, so one row can
                // report several faults before it is dropped.
                continue;
            }
            planned.values.values << parsed.value;
            // The cell is formatted from the parsed value exactly as an export would format it, so
            // an unchanged value compares equal in Compare.
            planned.cells << FormatCell(field, AsStored(parsed.value));
        }
        if (!rowSound)
            continue;
        const QString key = KeyText(kind, planned.cells);
        // Lines start at 1, so a value of 0 means the key has not been seen. The first row keeps
        // the key and every later row with it is reported.
        if (const int earlier = lineOfKey.value(key); earlier > 0) {
            Fault(QString("%1: line %2: the same %3 as line %4")
                      .arg(name)
                      .arg(row.line)
                      .arg(KeyNames(kind))
                      .arg(earlier));
            continue;
        }
        lineOfKey.insert(key, row.line);
        if (kind.userColumn)
            planned.user = int(planned.values.Int(kind.userColumn));
        plan.rows << planned;
    }
    // Counts the records after joining, faulty ones included; rows dropped for a wrong cell count
    // are not counted.
    m_rows += int(records.size());
    return true;
}

QList<SetRow> CDataImport::JoinDays(const QString& file, const Kind& kind, const QList<SetRow>& rows) {
    // The rows of a day need not stand together; each day stands where its first row does.
    QList<QList<SetRow>> days;
    QHash<QString, qsizetype> dayOf;
    for (const SetRow& row : rows) {
        QStringList key;
        for (qsizetype f = 0; f < kind.fileFields.size(); ++f)
            if (kind.fileFields[f].key)
                key << row.cells[f].value_or(QString());
        const QString text = key.join(QChar(0x1f));
        if (!dayOf.contains(text)) {
            dayOf.insert(text, days.size());
            days.append(QList<SetRow>());
        }
        days[dayOf.value(text)] << row;
    }
    QList<SetRow> joined;
    for (const QList<SetRow>& day : days) {
        QStringList faults;
        const QList<Cell> cells = JoinSets(kind, day, faults);
        for (const QString& fault : faults)
            Fault(QString("%1: %2").arg(file, fault));
        // A day with any fault is left out entirely, and its faults are reported under the file's
        // name.
        if (faults.isEmpty())
            joined << SetRow{day.first().line, cells};
    }
    return joined;
}

void CDataImport::Compare(SQLHDBC connection, KindPlan& plan) {
    const Kind& kind = *plan.kind;
    // Stored rows are read without a user filter, so a key can match a stored row of any user.
    const KindRows stored = ReadKind(connection, kind);
    if (!stored.error.isEmpty()) {
        Fault(stored.error);
        return;
    }
    QHash<QString, qsizetype> storedAt;
    for (qsizetype i = 0; i < stored.rows.size(); ++i)
        storedAt.insert(KeyText(kind, stored.rows[i]), i);
    for (Planned& row : plan.rows) {
        const auto found = storedAt.constFind(KeyText(kind, row.cells));
        if (found == storedAt.constEnd()) {
            row.change = Change::New;
            continue;
        }
        const QList<Cell>& old = stored.rows[*found];
        // The side flags come from the stored row, so Write knows whether to update or insert each
        // side row.
        row.sidePresent = stored.sidePresent[*found];
        for (qsizetype i = 0; i < kind.fields.size(); ++i) {
            const Field& field = kind.fields[i];
            // Changes are collected per alias, each alias once: "m" for the main table and each
            // side's alias for its table. Write then touches only the tables that differ.
            if (field.column && old[i] != row.cells[i] && !row.changed.contains(field.alias))
                row.changed << field.alias;
        }
        row.change = row.changed.isEmpty() ? Change::Unchanged : Change::Changed;
    }
}

bool CDataImport::Prepare(CTableCursor& cursor, const QString& path, const Progress& progress) {
    // Each call starts fresh and forgets the previous plans, counts and faults.
    m_plans.clear();
    m_counts.clear();
    m_errors.clear();
    m_faults = 0;
    m_rows = 0;

    // The files: one named after its kind, or every kind's file of a folder.
    const QFileInfo info(path);
    if (info.isDir()) {
        for (const Kind& kind : Kinds()) {
            const QString file = QDir(path).filePath(QString(kind.name) + ".csv");
            // In a folder, only files named exactly after a kind are picked up; finding none is a
            // fault.
            if (QFileInfo::exists(file))
                m_plans << KindPlan{&kind, file, {}};
        }
        if (m_plans.isEmpty())
            Fault(QString("%1 holds none of the files an export writes (users.csv, upper-body.csv, ...)").arg(path));
    } else if (!info.exists()) {
        Fault(QString("%1 does not exist").arg(path));
    } else if (const Kind* kind = FindKind(info.completeBaseName())) {
        m_plans << KindPlan{kind, path, {}};
    } else {
        QStringList names;
        for (const Kind& k : Kinds())
            names << QString(k.name) + ".csv";
        Fault(QString("%1: the file name says what it holds; it must be one of %2")
                  .arg(info.fileName(), names.join(", ")));
    }
    // Two progress steps per file: one for reading and one for comparing.
    const int steps = int(m_plans.size()) * 2;
    int step = 0;
    for (KindPlan& plan : m_plans) {
        // A file that fails has already reported through Fault. The other files are still read, so
        // all faults show together.
        ReadFile(plan.file, plan);
        if (progress)
            progress(++step, steps);
    }

    // Every row names a user that is in the database or comes with the import, and there are at most five.
    QSet<int> users;
    {
        // An extra statement on the cursor's connection, closed at the end of the block.
        CStatement statement = cursor.OpenExtraStatement();
        if (statement.Execute("SELECT ID FROM UserDB"))
            while (statement.Fetch())
                users.insert(int(statement.Int(1).value_or(0)));
    }
    // Ids in users.csv count as known users, so the other files of the same import may refer to
    // them.
    for (const KindPlan& plan : m_plans)
        if (QString(plan.kind->name) == "users")
            for (const Planned& row : plan.rows)
                users.insert(int(row.values.Int("ID")));
    // Example: 3 stored users and users.csv adding ids 4, 5 and 6 make 6, which is refused. An id
    // that is already stored counts once.
    if (users.size() > kMaxUsers)
        Fault(QString("the import would make %1 users; Korvel keeps at most %2").arg(users.size()).arg(kMaxUsers));
    for (const KindPlan& plan : m_plans)
        for (const Planned& row : plan.rows)
            if (plan.kind->userColumn && QString(plan.kind->name) != "users" && !users.contains(row.user))
                Fault(QString("%1: line %2: user %3 does not exist (and is not in users.csv)")
                          .arg(QFileInfo(plan.file).fileName())
                          .arg(row.line)
                          .arg(row.user));
    // With any fault, nothing is compared and no counts are made.
    if (m_faults)
        return false;

    for (KindPlan& plan : m_plans) {
        Compare(cursor.Connection(), plan);
        QMap<QString, Exchange::Counts> perUser;
        for (const Planned& row : plan.rows) {
            // Counts are grouped under "user N" for kinds with a user column and under "all"
            // otherwise; QMap orders the groups by that text.
            Exchange::Counts& counts = perUser[plan.kind->userColumn ? QString("user %1").arg(row.user) : "all"];
            (row.change == Change::New       ? counts.added
             : row.change == Change::Changed ? counts.changed
                                             : counts.unchanged)++;
        }
        m_counts << qMakePair(QString(plan.kind->name), perUser);
        if (progress)
            progress(++step, steps);
    }
    // Compare adds a fault when it cannot read a kind.
    return m_faults == 0;
}

QStringList CDataImport::PreviewLines() const {
    QStringList lines;
    for (const auto& [kind, perUser] : m_counts) {
        // A kind with no rows still gets one line.
        if (perUser.isEmpty())
            lines << QString("%1 no rows").arg(kind + ":", -13);
        for (auto it = perUser.cbegin(); it != perUser.cend(); ++it)
            lines << QString("%1 %2 %3 new, %4 changed, %5 unchanged")
                         .arg(kind + ":", -13)
                         .arg(it.key(), -8)
                         .arg(it->added, 5)
                         .arg(it->changed, 5)
                         .arg(it->unchanged, 5);
    }
    return lines;
}

const QSet<qint64>& CDataImport::SideKeys(CTableCursor& cursor, const Side& side) {
    // Keys are read once per side table and kept until the next Apply clears them.
    const auto found = m_sideKeys.constFind(side.table);
    if (found != m_sideKeys.constEnd())
        return *found;
    QSet<qint64>& keys = m_sideKeys[side.table];
    CStatement statement = cursor.OpenExtraStatement();
    if (statement.Execute(QString("SELECT %1 FROM %2").arg(side.keyColumn, side.table)))
        while (statement.Fetch())
            keys.insert(statement.Int(1).value_or(0));
    return keys;
}

QString CDataImport::Write(CTableCursor& cursor, const KindPlan& plan, const Planned& row) {
    const Kind& kind = *plan.kind;
    // Gathers, by column, the values of the fields that carry this alias and have a column.
    const auto valuesOf = [&kind, &row](const char* alias) {
        CRecordValues values;
        for (qsizetype f = 0; f < kind.fields.size(); ++f)
            if (kind.fields[f].column && qstrcmp(kind.fields[f].alias, alias) == 0)
                values.Set(kind.fields[f].column, row.values.values[f]);
        return values;
    };
    const auto failed = [&cursor, &plan, &row](const char* table) {
        return QString("%1: line %2: %3 could not be written: %4")
            .arg(QFileInfo(plan.file).fileName())
            .arg(row.line)
            .arg(table, cursor.LastWriteStatus().Text());
    };
    // A new row is inserted with the kind's insertDefaults added. An existing row is updated only
    // when a main-table field differs, and is matched on its key fields' values.
    if (row.change == Change::New) {
        CRecordValues values = valuesOf("m");
        for (const auto& [column, value] : kind.insertDefaults)
            values.Set(column, value);
        if (!cursor.InsertInto(kind.table, values))
            return failed(kind.table);
        ++m_databaseRows;
    } else if (row.changed.contains("m")) {
        CRecordValues where;
        for (qsizetype f = 0; f < kind.fields.size(); ++f)
            if (kind.fields[f].key)
                where.Set(kind.fields[f].column, row.values.values[f]);
        if (!cursor.UpdateWhere(kind.table, valuesOf("m"), where))
            return failed(kind.table);
        ++m_databaseRows;
    }
    for (qsizetype s = 0; s < kind.sides.size(); ++s) {
        const Side& side = kind.sides[s];
        const qint64 key = side.key(row.values);
        CRecordValues values = valuesOf(side.alias);
        // For an existing row, presence comes from the stored row's flags. A new main row may
        // still find a side row already stored under its key, so the side table itself is asked.
        bool present = s < row.sidePresent.size() && row.sidePresent[s];
        if (row.change == Change::New) {
            present = SideKeys(cursor, side).contains(key);
        } else if (!row.changed.contains(side.alias)) {
            // Side tables whose values did not change are left alone for an existing row.
            continue;
        }
        if (present) {
            if (!cursor.UpdateWhere(side.table, values, CRecordValues().Set(side.keyColumn, key)))
                return failed(side.table);
            ++m_databaseRows;
            continue;
        }
        // No side row is created when every value is null, so an absent side row stays absent.
        const bool empty = std::all_of(values.Entries().begin(), values.Entries().end(),
                                       [](const CRecordValues::Entry& entry) { return entry.value.IsNull(); });
        if (empty)
            continue;
        values.Set(side.keyColumn, key);
        if (!cursor.InsertInto(side.table, values))
            return failed(side.table);
        ++m_databaseRows;
    }
    return {};
}

QString CDataImport::Apply(CTableCursor& cursor, const SafetyCopy& safetyCopy, const Progress& progress) {
    if (m_faults)
        return "The files have faults; nothing was imported.";
    // The safety copy is made before the transaction opens; if it fails, the import stops before
    // anything is written.
    if (safetyCopy) {
        if (const std::optional<QString> failure = safetyCopy())
            return QString("The safety copy of the database could not be made, so nothing was imported: %1")
                .arg(*failure);
    }
    m_sideKeys.clear();
    // Counts only this Apply's writes, and is reset to 0 whenever nothing is committed.
    m_databaseRows = 0;
    CTransaction transaction(cursor.Connection());
    if (!transaction.IsActive())
        return "Nothing was imported: the database could not be reached.";
    // Progress is reported every 256 writes and at the last. Example: 600 writes report at 256,
    // 512 and 600.
    const int total = Writes();
    int done = 0;
    for (const KindPlan& plan : m_plans)
        for (const Planned& row : plan.rows) {
            if (row.change == Change::Unchanged)
                continue;
            const QString failure = Write(cursor, plan, row);
            // The first failed write returns without committing, which is why the message says
            // nothing was imported.
            if (!failure.isEmpty()) {
                m_databaseRows = 0;
                return "Nothing was imported. " + failure;
            }
            if (progress && (++done % 256 == 0 || done == total))
                progress(done, total);
        }
    // The rows are in the database only once the commit succeeds.
    if (!transaction.Commit()) {
        m_databaseRows = 0;
        return "Nothing was imported: " + transaction.LastStatus().Text();
    }
    return {};
}

} // namespace Exchange
