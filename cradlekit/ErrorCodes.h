#pragma once

#include <QString>
#include <optional>

namespace ErrorCodes {

// The conduit manager's codes that callers are told about; the library passes them on unchanged.
inline constexpr int kCmFirst = -1017;
inline constexpr int kCmLast = -1000;
inline constexpr int kCmNotInstalled = -1003;

// The message DecodePCIErrorCode shows for a code, none for a code of neither table.
std::optional<QString> Message(int code);

} // namespace ErrorCodes
