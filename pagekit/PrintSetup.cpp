/*
 * Writes the report page set-up values to the registry keys and reads them back for printing, then
 * turns them into a Qt page layout. Read falls back to the same values that WritePrintSetup
 * writes, so a missing entry acts as if the set-up had been written.
 */
#include "PrintSetup.h"

#include "Registry.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>

namespace PrintSetup {

const char* const kPageSetupKey = "Software\\Microsoft\\Internet Explorer\\PageSetup";
const char* const kMainKey = "Software\\Microsoft\\Internet Explorer\\Main";

int WritePrintSetup() {
    Registry::SetString(kPageSetupKey, "footer", ""); // its outcome is not looked at
    const char* const names[] = {"header", "margin_bottom", "margin_left", "margin_right", "margin_top"};
    const char* const values[] = {"", "0", "0.25", "0", "0"};
    // The first refused write stops the loop, leaving the later values as they were, and returns
    // 0.
    for (int i = 0; i < 5; ++i)
        if (!Registry::SetString(kPageSetupKey, names[i], values[i]))
            return 0;
    return 1;
}

int WritePrintBackground(int on) {
    return Registry::SetString(kMainKey, "Print_Background", on == 1 ? "yes" : "no") ? 1 : 0;
}

Values Read() {
    auto number = [](const char* name, double fallback) {
        bool ok = false;
        const double value = Registry::GetString(kPageSetupKey, name).value_or("").toDouble(&ok);
        return ok ? value : fallback;
    };
    Values values;
    values.header = !Registry::GetString(kPageSetupKey, "header").value_or("").isEmpty();
    values.footer = !Registry::GetString(kPageSetupKey, "footer").value_or("").isEmpty();
    values.marginTop = number("margin_top", 0);
    values.marginLeft = number("margin_left", 0.25);
    values.marginRight = number("margin_right", 0);
    values.marginBottom = number("margin_bottom", 0);
    // A missing entry counts as "yes", so backgrounds print unless "no" was written.
    values.printBackground = Registry::GetString(kMainKey, "Print_Background").value_or("yes") == "yes";
    return values;
}

QPageLayout PageLayout(const Values& values) {
    const QPageSize paper(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                             : QPageSize::A4);
    // The margins are in inches, matching the registry values.
    return QPageLayout(paper, QPageLayout::Portrait,
                       QMarginsF(values.marginLeft, values.marginTop, values.marginRight, values.marginBottom),
                       QPageLayout::Inch);
}

} // namespace PrintSetup
