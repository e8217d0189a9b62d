#pragma once

#include "PageTable.h"
#include "SafetyCopy.h"

// The Database Copies page: the safety copies of the home's database (SafetyCopy), listed with their date,
// size, users and check, and one of them restored. A restore first keeps the database as it is now as a copy
// of its own, moves every connection of the program off the live file (as backup mode does), puts the chosen
// copy in place with one rename and connects everything again, so the restored data shows at once.
class CDatabaseCopies : public CReportTable {
public:
    CDatabaseCopies();

    void Load(const PageSource& source, PageDocument& document) override;
    void Restore(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

private:
    // The copy made before a restore, and the copy restored, for the message afterwards; empty when it did not
    // happen (the message said why).
    std::optional<SafetyCopy::Outcome> PutBack(const SafetyCopy::Copy& chosen);
    QList<SafetyCopy::Copy> m_listed;
};
