#include "GraphReport.h"

#include "CommonFunc.h"
#include "PageHost.h"
#include "ProcessState.h"

namespace {

const char* const kUserSelector = "AllUserCtrl";
const char* const kTitle = " Graphical Comparison Report - Korvel";
const char* const kFields[] = {"gFirstField", "gSecondField", "gDates",  "gScale",
                               "gTitle",      "gXLabel",      "gYLabel", "gLegends"};

QString Field(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

} // namespace

CGraphReport::CGraphReport(const GraphReportTraits& traits) : CReportTable(traits.table, " "), m_traits(traits) {}

double CGraphReport::ShownValue(GraphValue kind, const CRow& row, int column) {
    switch (kind) {
    case GraphValue::Number:
        break;
    case GraphValue::TimeOfDay: {
        const QTime time = row.Time(column);
        return time.isValid() ? time.hour() + time.minute() / 60.0 : 0;
    }
    case GraphValue::SleepGrade: {
        // Stored as Sufficient 0, Good 1, Excellent 2, Insufficient 3: the bars rise with the quality.
        const qint64 grade = row.Int(column);
        return grade == 3 ? 1 : double(grade + 2);
    }
    }
    return row.Real(column);
}

void CGraphReport::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(kTitle);
    // Only the user list of the common load: each graph reads on a statement of its own, so the cursor over
    // the whole table that the common load would open is never read here.
    m_user = ShowSharedUser(source, document);
    BuildGraphs(document);
}

void CGraphReport::SelectChanged(const PageSource& source, PageDocument& document) {
    if (!IsNamed(document.SourceName(source), kUserSelector))
        return;
    m_user = quint8(CommonFunc::ToLong(document.SourceValue(source).value_or(source.value)));
    ProcessState::SetCurrentUserId(m_user);
    BuildGraphs(document);
}

void CGraphReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    ReplaceRemovedUser(m_user); // the load then shows the shared user and sets the list to it
    Load(source, document);
}

void CGraphReport::BuildGraphs(PageDocument& document) {
    for (int i = 0; i < int(m_traits.graphs.size()); ++i)
        BuildGraph(document, i, m_traits.graphs[i]);
    // The page draws when this select loses the focus.
    document.Blur("ForBuildingGraph");
}

void CGraphReport::BuildGraph(PageDocument& document, int index, const GraphSpec& graph) {
    const int rows = int(QString::fromLatin1(graph.columns).count(',')) + 1;
    CStatement statement = OpenExtraStatement();
    // The user is a number; nothing from the page is joined into the statement.
    if (!statement.Execute(QString("select date, %1 from %2 where UserID = %3 order by %4")
                               .arg(QLatin1String(graph.columns), QLatin1String(m_traits.table))
                               .arg(m_user)
                               .arg(QLatin1String(m_traits.order))))
        return; // the graph keeps what it showed

    QStringList values[2];
    QStringList dates;
    while (statement.Fetch()) {
        const CRow row = statement.ReadRow();
        const QDate date = row.Date(1);
        dates << QString::asprintf("%d/%d", date.month(), date.day());
        for (int r = 0; r < rows && r < 2; ++r)
            values[r] << QString::asprintf("%lf", ShownValue(graph.value, row, 2 + r));
    }

    if (dates.isEmpty()) {
        for (const char* field : kFields)
            document.SetValue(Field(field, index), "");
        return;
    }
    document.SetValue(Field("gFirstField", index), values[0].join(','));
    document.SetValue(Field("gSecondField", index), values[1].join(','));
    document.SetValue(Field("gDates", index), dates.join(','));
    document.SetValue(Field("gScale", index), "10");
    document.SetValue(Field("gXLabel", index), "Date");
    document.SetValue(Field("gYLabel", index), graph.yLabel);
    document.SetValue(Field("gLegends", index), graph.legends);
}
