/*
 * A file-local pointer holds the active page host, null until set.
 */
#include "PageHost.h"

namespace {
PageHost* g_activeView = nullptr;
}

PageHost* PageHost::ActiveView() {
    return g_activeView;
}

void PageHost::SetActiveView(PageHost* host) {
    g_activeView = host;
}
