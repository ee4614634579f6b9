#!/usr/bin/env bash
# Compiles C++ files of the batched build each on its own, as a build without
# batches would (cmake/CompileAlone.cmake says why). Needs a configured build;
# BRELMORA_ALONE_BUILDS may name several, each file checked in the first.
# Usage: scripts/compile_alone.sh [--all | FILE...]
#   no argument: the files of the change (see brelmora_changed_sources)
#   --all:       every file that compiles in a batch
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The C++ files a change touches: those not yet committed and those
# committed in the three hours before the newest commit, which holds all of
# one working session's commits (a session lasts three hours at most), so
# the check on a clean clone covers the change being landed.
brelmora_changed_sources() {
    git -C "$BRELMORA_ROOT" rev-parse --git-dir >/dev/null 2>&1 || return 0
    local newest
    newest=$(git -C "$BRELMORA_ROOT" log -1 --format=%ct)
    {
        git -C "$BRELMORA_ROOT" log --since=$((newest - 3 * 3600)) --name-only --format=
        git -C "$BRELMORA_ROOT" diff --name-only HEAD
        git -C "$BRELMORA_ROOT" ls-files --others --exclude-standard
    } | grep '\.cpp$' | sort -u | while read -r file; do
        [ -f "$BRELMORA_ROOT/$file" ] && echo "$BRELMORA_ROOT/$file"
    done
}

# The builds whose batches are checked, the plain one first: a file is
# checked with the command of the first build that batches it (the unit and
# gui tests are batched only in the sanitizer build).
builds=(${BRELMORA_ALONE_BUILDS:-$BRELMORA_BUILD})

list="${builds[0]}/alone-files.txt"
if [ "${1:-}" = "--all" ]; then
    git -C "$BRELMORA_ROOT" ls-files '*.cpp' | sed "s|^|$BRELMORA_ROOT/|" >"$list"
elif [ $# -gt 0 ]; then
    for file in "$@"; do realpath "$file"; done >"$list"
else
    brelmora_changed_sources >"$list"
fi
for build in "${builds[@]}"; do
    cmake -DBUILD_DIR="$build" -DFILES_LIST="$list" -DOUT_DIR="$build/alone" \
        -P "$BRELMORA_ROOT/cmake/CompileAlone.cmake"
    # What this build checks leaves the list for the next one.
    grep -vxF -f "$build/alone/checked.txt" "$list" >"$list.left" || true
    mv "$list.left" "$list"
done
for build in "${builds[@]}"; do
    ninja -C "$build/alone" -k 0 -j "$(nproc)"
done
