#!/usr/bin/env bash
# Sets up, builds and starts Korvel. Arguments go to the program (for example --home DIR or /ShellMin).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
source scripts/env.sh
exec build/app/korvel "$@"
