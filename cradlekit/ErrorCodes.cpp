/*
 * Turns a result code into the warning text that DecodePCIErrorCode shows. The library's five
 * codes are matched by name, the conduit manager's -1017 to -1000 go through a table, and any
 * other code gets nothing.
 */
#include "ErrorCodes.h"

#include "Cradlekit.h"

#include <iterator>

namespace ErrorCodes {

std::optional<QString> Message(int code) {
    // The library's codes, -1201 to -1205, lie outside the manager's range, so this switch and the
    // table never compete for a code.
    switch (code) {
    case kCradlekitCondMgrMissing:
        return QStringLiteral("Error: CondMgr.dll not included with installer!\n");
    case kCradlekitCondMgrInvalid:
        return QStringLiteral("Error: invalid CondMgr.dll!\n");
    case kCradlekitHsApiMissing:
        return QStringLiteral("Error: HSAPI.dll not found!\n");
    case kCradlekitConduitMissing:
        return QStringLiteral("Error: conduit dll not found!\n");
    case kCradlekitSyncInProgress:
        return QStringLiteral("Error: HotSync in progress!\n");
    }
    // Indexed by -1000 - code.
    static const char* const conduitManager[] = {
        "Error: Unknown Conduit Manager error!\n",
        "Error: Conduit Manager, index out of range!\n",
        "Error: Conduit Manager, unable to delete conduit!\n",
        "Error: Conduit Manager, conduit not previously installed!\n",
        "Error: Conduit Manager, out of memory!\n",
        "Error: Conduit Manager, creator id already in use!\n",
        "Error: Conduit Manager, unable to access registry!\n",
        "Error: Conduit Manager, unable to create conduit!\n",
        "Error: Conduit Manager, unable to set conduit value!\n",
        "Error: Conduit Manager, invalid handle passed!\n",
        "Error: Conduit Manager, buffer too small!\n",
        "Error: Conduit Manager, value not found!\n",
        "Error: Conduit Manager, invalid creator id!\n",
        "Error: Conduit Manager, invalid pointer passed!\n",
        "Error: Conduit Manager, unable to install conduit!\n",
        "Error: Conduit Manager, invalid conduit type!\n",
        "Error: Conduit Manager, invalid COM port type!\n",
        "Error: Conduit Manager, function no longer supported!\n",
    };
    // There are eighteen entries for eighteen codes, so widening the range without adding a
    // message fails to build.
    static_assert(std::size(conduitManager) == kCmLast - kCmFirst + 1);
    // kCmLast - code equals -1000 - code: -1003 gives entry 3, "not previously installed", and
    // -1017 gives entry 17, the last one.
    if (code >= kCmFirst && code <= kCmLast)
        return QString::fromLatin1(conduitManager[kCmLast - code]);
    // Any other code, 0 included, gives no message.
    return std::nullopt;
}

} // namespace ErrorCodes
