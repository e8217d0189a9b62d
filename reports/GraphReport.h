#pragma once

#include "PageTable.h"

#include <span>

// How a graph turns a stored column into the number it draws.
enum class GraphValue {
    Number,     // the value as stored
    TimeOfDay,  // hour + minute / 60
    SleepGrade, // the sleep quality in order of worth: Insufficient 1, Sufficient 2, Good 3, Excellent 4
};

// One graph of a graph page: the columns it reads (one row of bars each, as written in the query),
// its y label and the legend of each row.
struct GraphSpec {
    const char* columns; // "chest" or "l_thigh, r_thigh"
    const char* yLabel;
    const char* legends; // one per row, joined by ","
    GraphValue value = GraphValue::Number;
};

// What sets one graph page apart from the others.
struct GraphReportTraits {
    const char* table;
    const char* order; // the column the bars follow, left to right
    std::span<const GraphSpec> graphs;
};

// A page of bar graphs over one table: the controller puts each graph's values and dates into the
// page's hidden fields and blurs "ForBuildingGraph"; the page's own script draws them. The measurement,
// vital and sleep graph pages are this one flow over their own graph tables.
class CGraphReport : public CReportTable {
public:
    CGraphReport(const GraphReportTraits& traits);

    void Load(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    quint8 User() const { return m_user; }
    // The number a graph of that kind draws for column `column` of a fetched row.
    static double ShownValue(GraphValue kind, const CRow& row, int column);

private:
    void BuildGraphs(PageDocument& document);
    void BuildGraph(PageDocument& document, int index, const GraphSpec& graph);

    const GraphReportTraits& m_traits;
    quint8 m_user = 0;
};
