/*
 * Writes single CSV records and parses whole files with libcsv's callback parser. Parse feeds the
 * bytes to csv_parse, whose OnField and OnRecord callbacks fill a ParseState. Fields gather into
 * the current record, each finished record becomes a Row with the line it began on, and the first
 * field that fails to decode as UTF-8 is kept as the error. A null cell stands for an unquoted
 * empty field and an empty string for a quoted one.
 */
#include "CsvFile.h"

#include <csv.h>

#include <QStringDecoder>

namespace Csv {

namespace {

bool NeedsQuotes(const QByteArray& text) {
    // An empty text is quoted so it reads back as an empty string, not as the null that an
    // unquoted empty field becomes.
    if (text.isEmpty())
        return true;
    if (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t')
        return true;
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

struct ParseState {
    Table table;
    QList<Exchange::Cell> cells;
    int line = 1;        // where the record being read began
    int nextLine = 1;    // where the next one begins
    QString decodeError; // the first field that is not UTF-8
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

void OnField(void* field, size_t size, void* data) {
    auto* state = static_cast<ParseState*>(data);
    if (!field) {
        state->cells << std::nullopt;
        return;
    }
    const QByteArray bytes(static_cast<const char*>(field), qsizetype(size));
    state->nextLine += int(bytes.count('\n'));
    // The decoder is stateless, so each field decodes on its own and a broken sequence cannot
    // spill into the next field.
    const QString text = state->decoder(bytes);
    if (state->decoder.hasError() && state->decodeError.isEmpty())
        state->decodeError = QString("line %1: the file is not UTF-8 text (save it as CSV UTF-8)").arg(state->line);
    state->cells << text;
}

void OnRecord(int, void* data) {
    auto* state = static_cast<ParseState*>(data);
    state->table.rows << Row{state->line, state->cells};
    state->cells.clear();
    // The increment accounts for the record's own closing line break.
    state->line = ++state->nextLine;
}

// Spaces belong to the field: a note may begin or end with one, and an empty note is stored as one blank.
int NoSpace(unsigned char) {
    return 0;
}

} // namespace

QByteArray Record(const QList<Exchange::Cell>& cells) {
    QByteArray line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            line += ',';
        // A null cell writes nothing between its commas, which Parse reads back as null.
        if (!cells[i])
            continue;
        const QByteArray text = cells[i]->toUtf8();
        if (!NeedsQuotes(text)) {
            line += text;
            continue;
        }
        // Sized for the worst case: every byte a quote, each doubled, plus the two surrounding
        // quotes. The buffer is then cut to the length csv_write reports.
        QByteArray quoted(text.size() * 2 + 2, Qt::Uninitialized);
        quoted.resize(
            qsizetype(csv_write(quoted.data(), size_t(quoted.size()), text.constData(), size_t(text.size()))));
        line += quoted;
    }
    return line + "\r\n";
}

Table Parse(const QByteArray& input) {
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    ParseState state;
    if (bytes.trimmed().isEmpty()) {
        state.table.error = "the file is empty";
        return state.table;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        state.table.error = "the file is UTF-16 text; save it as CSV UTF-8";
        return state.table;
    }
    csv_parser parser;
    // CSV_STRICT fails on stray quotes, CSV_STRICT_FINI fails on a quote still open at the end,
    // and CSV_EMPTY_IS_NULL makes OnField receive null for unquoted empty fields.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL);
    csv_set_space_func(&parser, NoSpace);
    const size_t used = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), OnField, OnRecord, &state);
    // csv_fini delivers a last record that has no trailing line break; both it and csv_parse must
    // succeed.
    const bool ok = used == size_t(bytes.size()) && csv_fini(&parser, OnField, OnRecord, &state) == 0;
    if (!ok)
        state.table.error = QString("line %1: %2 (a quote that is not closed, or text after a closing quote)")
                                .arg(state.line)
                                .arg(csv_strerror(csv_error(&parser)));
    csv_free(&parser);
    // A structural error takes precedence over a decoding error.
    if (state.table.error.isEmpty())
        state.table.error = state.decodeError;
    return state.table;
}

} // namespace Csv
