#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
# Usage: ./test.sh [ctest arguments, e.g. -L unit]
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

brelmora_install_dependencies
brelmora_build -DBRELMORA_TESTS=ON -DBRELMORA_BENCH=ON

# A comma-decimal locale of our own, so number formatting is tested under it
# without touching the machine's locales.
export LOCPATH="$BRELMORA_BUILD/locales"
if [ ! -d "$LOCPATH/de_DE.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" 2>/dev/null || true
fi

brelmora_with_display ctest --test-dir "$BRELMORA_BUILD" --output-on-failure \
    --parallel "$(nproc)" "$@"
