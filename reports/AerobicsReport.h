#pragma once

#include "WorkoutReport.h"

#include <QList>

// The aerobics report (AREPORT.HTM): the exercise and the intensity of every minute, planned and done.
// The page script builds each side's minute table for the number of minutes the controller gives it.
class CAerobicsReport : public CWorkoutReport {
public:
    CAerobicsReport();

protected:
    void ReadDetail(const CRow& row) override;
    void ShowEmpty(PageDocument& page) override;
    void LayOutPlan(PageDocument& page) override;
    void LayOutActual(PageDocument& page) override;
    void WritePassCells(PageDocument& page, char prefix, bool blank) override;

private:
    static void BuildTable(PageDocument& page, const char* button, int minutes);

    int m_minutes = 0;
    int m_exercise = 0;
    QList<int> m_intensities; // one per minute as far as the row has them
};
