/*
 * Keeps the page text size as an integer in the registry, with medium as the default when nothing
 * is stored. The value is kept in 0..4, and ZoomFactor turns it into a view zoom, for example 2 to
 * 1.0.
 */
#include "TextSize.h"

#include "Registry.h"

#include <algorithm>

namespace {
const char* const kKey = "Software\\Korvel\\Browser";
const char* const kValue = "TextSize";
} // namespace

namespace TextSize {

int Read() {
    return std::clamp(Registry::GetInt(kKey, kValue).value_or(kMedium), 0, 4);
}

bool Write(int size) {
    return Registry::SetInt(kKey, kValue, size);
}

double ZoomFactor(int size) {
    static const double factors[] = {0.7, 0.85, 1.0, 1.2, 1.45};
    // The clamp keeps any out-of-range size inside the table: 7 gives 1.45 and -1 gives 0.7.
    return factors[std::clamp(size, 0, 4)];
}

} // namespace TextSize
