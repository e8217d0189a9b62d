#pragma once

#include <QPageLayout>

// The page set-up every printed report uses: no header or footer, narrow margins, backgrounds printed.
// The host writes it whenever it hooks up a page; the print dialog reads it.
namespace PrintSetup {

extern const char* const kPageSetupKey;
extern const char* const kMainKey;

// Writes header, footer and the four margins; 1 when all were written, else 0.
int WritePrintSetup();
// Writes "Print_Background" as "yes" (on = 1) or "no"; 1 on success.
int WritePrintBackground(int on);

struct Values {
    bool header = false;
    bool footer = false;
    double marginTop = 0, marginLeft = 0.25, marginRight = 0, marginBottom = 0; // inches
    bool printBackground = true;
};
// The page set-up as stored now (what a print request uses).
Values Read();
// The paper (A4, or Letter where the locale measures in inches) with the stored margins.
QPageLayout PageLayout(const Values& values);

} // namespace PrintSetup
