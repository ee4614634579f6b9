#!/usr/bin/env bash
# Builds the program and starts it on a scenario (the demo by default).
# Usage: ./run.sh [scenario.scn]
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

scenario=${1:-$BRELMORA_ROOT/data/demo/demo.scn}
scenario=$(realpath "$scenario")

brelmora_install_dependencies
# A first build makes only the program; a build folder that ./test.sh has
# set up keeps its tests, so running the demo never leaves them stale.
if [ -f "$BRELMORA_BUILD/CMakeCache.txt" ]; then
    brelmora_build
else
    brelmora_build -DBRELMORA_TESTS=OFF -DBRELMORA_BENCH=OFF
fi

# Data folders are found relative to the working directory: the scenario's.
cd "$(dirname "$scenario")"
brelmora_with_display "$BRELMORA_BUILD/src/Brelmora" "$scenario"
