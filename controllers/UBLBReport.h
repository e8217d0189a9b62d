#pragma once

#include "PageTable.h"

// The upper-body and the lower-body workout report: one class, two objects told apart by the body flag.
class CUBLBReport : public CReportTable {
public:
    enum Body { LowerBody = 0, UpperBody = 1 };
    explicit CUBLBReport(Body body);

    Body BodyPart() const { return m_body; }

private:
    Body m_body;
};
