#pragma once

// The stand-in libraries are built with hidden visibility; only the suite's own functions are exported.
#define SUITE_EXPORT extern "C" __attribute__((visibility("default")))
