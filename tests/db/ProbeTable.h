#pragma once

#include "PageTable.h"

#include <QList>

// A cursor whose ShowRecord remembers the row it fetched, so tests see what a controller would show.
class ProbeTable : public CPageTable {
public:
    using CPageTable::CPageTable;

    void ShowRecord(PageDocument&) override {
        ++shown;
        lastRow = FetchRecord();
    }

    int shown = 0;
    std::optional<CRow> lastRow;
};
