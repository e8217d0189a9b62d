#pragma once

#include "StrengthSets.h"
#include "WorkoutReport.h"

// The upper-body and the lower-body workout report (ULREPORT.HTM, LOREPORT.HTM): one class, two objects
// told apart by the body flag. Beside the times they show, for every body part and set, the exercise,
// repetitions, weight, rest and intensity of the plan and of the actual.
class CBodyReport : public CWorkoutReport {
public:
    enum Body { LowerBody = 0, UpperBody = 1 };
    explicit CBodyReport(Body body);

    Body BodyPart() const { return m_body; }
    // The cell prefixes of the body parts, in the order of the sheet's slots ("chest", ... or "quads", ...).
    static QStringList PartNames(Body body);

protected:
    void ReadDetail(const CRow& row) override;
    void LayOutActual(PageDocument& page) override;
    void WritePassCells(PageDocument& page, char prefix, bool blank) override;

private:
    Body m_body;
    StrengthSheet m_sets;
};
