#pragma once

#include "WorkoutSheet.h"

// The daily aerobics sheet (DAILYAERO.HTM): one aerobics exercise of an aerobics day, its start and
// end (at most an hour apart) and an intensity from 0 to 10 for every minute. The day flow is the
// one the weight-training sheets use.
class CDailyAeroSheet : public CWorkoutSheet {
public:
    static constexpr int kMaxMinutes = 60;

    CDailyAeroSheet();
    static const WorkoutSheetTraits& Traits();

    // The intensity of minute n (1-based) when nothing else is known: 5, 5, 6, 7, 8, 9, then 6 to 9
    // three times, 10, 5 for the first twenty minutes, 5 after them.
    static int DefaultIntensity(int minute);
    // The list text of the first twenty default minutes, each value followed by ",".
    static QString DefaultIntensityList();

protected:
    void FillSelectors(PageDocument& page) override;
    void LoadDetail(const CRow& row) override;
    void StartFromNothing(WorkoutRecord& record) override;
    void ShowRow(PageDocument& page, WorkoutRecord& record) override;
    bool ReadPage(PageDocument& page) override;
    void DetailColumns(CRecordValues& values) override;

private:
    void WriteEndOptions(PageDocument& page, const WorkoutRecord& record);

    int m_defaultExercise = -1; // the first exercise read, for the rest of the run
    int m_minutes = 0;
    int m_exercise = 0;
    QString m_intensities;
};
