#pragma once

#include "PageTable.h"

#include <QString>

// Progress Across Cycles (PROGRESS_REPORT.HTM): one measure of a user, the current cycle and every cycle New
// Cycle backed up for that user side by side, each as one line over the days 1 to 84. The controller reads the
// values and hands them to the page in hidden fields, then blurs "ForBuildingGraph"; the page's script draws
// the graph and the table of first and last values under it, as on the other graph pages.
//
// The backups are only looked at: each is opened read-only for the build and closed after it, so a backup is
// never written, never changed to a newer layout, and one that cannot be read is listed with the reason while
// the others show. In backup mode the backup on view is read through the controller's own connection and the
// home's database, still the cycle in use, is opened read-only like a backup.
class CProgressReport : public CReportTable {
public:
    CProgressReport();

    void Load(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

private:
    void FillChoices(PageDocument& document);
    void Build(PageDocument& document);

    quint8 m_user = 0;
    QString m_measure = "weight";
    int m_exercise = 0;
};
