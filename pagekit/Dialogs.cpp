/*
 * A single process-wide Dialogs pointer, installed at start-up, that Current returns.
 */
#include "Dialogs.h"

#include <stdexcept>

namespace {
Dialogs* g_dialogs = nullptr;
}

Dialogs& Dialogs::Current() {
    // Using dialogs before Install has run is a programming error, so it throws.
    if (!g_dialogs)
        throw std::logic_error("no Dialogs implementation installed");
    return *g_dialogs;
}

void Dialogs::Install(Dialogs* dialogs) {
    g_dialogs = dialogs;
}
