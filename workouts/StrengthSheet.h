#pragma once

#include "StrengthSets.h"
#include "WorkoutSheet.h"

#include <QList>
#include <QStringList>

// What the two weight-training sheets do not share: how many body parts the day has, which exercises
// and weights they offer, the end time and last rest of the built-in proposal.
struct StrengthSheetTraits {
    WorkoutSheetTraits flow;
    int bodyParts; // 5 upper body, 4 lower body
    const char* exerciseQuery;
    const char* weightQuery;
    QTime defaultEnd;         // of a proposal from nothing (it starts at 06:00)
    int lastBodyPartLastRest; // rest of set 6 of the last body part in the defaults
    // The page script that regroups the exercise options by body part runs on this element's click.
    const char* regroupButton;
};

// The weight-training sheets: the shared day flow over a StrengthSheet.
class CStrengthSheet : public CWorkoutSheet {
public:
    explicit CStrengthSheet(const StrengthSheetTraits& traits);

protected:
    void FillSelectors(PageDocument& page) override;
    void SelectorsFilled(PageDocument& page) override;
    void LoadDetail(const CRow& row) override;
    void StartFromNothing(WorkoutRecord& record) override;
    void ShowRow(PageDocument& page, WorkoutRecord& record) override;
    bool ReadPage(PageDocument& page) override;
    void DetailColumns(CRecordValues& values) override;
    void DetailChanged(PageDocument& page, const QString& name, const QString& value) override;

private:
    void ReadSets(PageDocument& page, int bodyPart);
    void WriteSlot(PageDocument& page, int bodyPart, bool withExercises);

    const StrengthSheetTraits& m_strength;
    StrengthSheet m_sheet;
    QList<int> m_firstExercises;
    int m_shownBodyPart = 0;
};
