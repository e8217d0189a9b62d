#!/usr/bin/env bash
# Configures and builds everything into build/ (the program, the installer library, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
# A machine that has ccache rebuilds only what changed, also in a second checkout of the same sources.
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > build-configure.log 2>&1 || { cat build-configure.log; exit 1; }
rm -f build-configure.log
cmake --build build -j"$(nproc)"
