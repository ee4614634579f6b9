#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
# Usage: ./test.sh [ctest arguments, e.g. -L unit]
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
source "$(dirname "$0")/scripts/test_guards.sh"

brelmora_phase install brelmora_install_dependencies
# Program text reaches Qt only through the platform layer's two conversions;
# the check reads the sources, before anything is built.
brelmora_phase text-conversions "$BRELMORA_ROOT/scripts/check_text_conversions.sh"
# CI's plain build leaves out the debug information, which nothing it runs reads.
debug_info=ON
[ -n "${CI:-}" ] && debug_info=OFF
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# Two builds. The plain gcc build is the program users run: the gl tests and
# the journeys run on it. The unit and gui tests are built and run once, in
# the clang build with the address and undefined-behaviour sanitizers, which
# catches every fault the plain run of them would and the memory errors
# besides; building and running them twice cost a tenth of CI. Both builds
# hold the code to -Werror in CI.
# The tests run a unit or gui suite to a process, and the engine and each
# test program are compiled in batches of one folder's files, which parse the
# headers they share once (see cmake/UnityBatches.cmake). The test programs'
# own files are not optimised (tests/CMakeLists.txt says why).
brelmora_phase build brelmora_build -DBRELMORA_TESTS=ON -DBRELMORA_TEST_LABELS="gl;journey" \
    -DBRELMORA_TESTS_BY_SUITE=ON -DBRELMORA_BENCH=ON \
    -DBRELMORA_DEBUG_INFO=$debug_info -DBRELMORA_UNITY_TESTS=ON -DBRELMORA_UNITY_ENGINE=ON \
    -DBRELMORA_TESTS_UNOPTIMIZED=ON

# The sanitizer build also holds the fuzz targets (libFuzzer, address
# sanitizer only). The gl and journey tests stay out of it (Mesa's software
# rasteriser under the sanitizers is slow and not ours); the demo's assets
# are the ones the plain build made. As in the plain build the test
# programs' own files are not optimised. It is configured here, so that the
# check of files compiled alone finds its batches, and built beside the
# plain build's tests.
sanitize_build="$BRELMORA_ROOT/build-sanitize"
sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$BRELMORA_ROOT" -B "$sanitize_build" -G Ninja \
    -DBRELMORA_TESTS=ON -DBRELMORA_TEST_LABELS="unit;gui" -DBRELMORA_TESTS_BY_SUITE=ON \
    -DBRELMORA_UNITY_TESTS=ON -DBRELMORA_UNITY_ENGINE=ON -DBRELMORA_TESTS_UNOPTIMIZED=ON \
    -DBRELMORA_FUZZ=ON -DBRELMORA_BENCH=OFF \
    -DBRELMORA_GENERATE_ASSETS=OFF -DBRELMORA_WERROR=$werror -DBRELMORA_FUZZ_WERROR=$werror \
    "-DCMAKE_C_FLAGS=$sanitize_flags" "-DCMAKE_CXX_FLAGS=$sanitize_flags" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitize_flags" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize_flags" >/dev/null

# What needs no display runs beside the tests below, at low priority (see
# brelmora_background_start in scripts/common.sh): the sanitizer build, and
# the files of the change compiled each on its own. The batches hide a file
# that compiles only beside its batch-mates, which an ordinary build without
# batches then stops on: scripts/compile_alone.sh says which files it
# checks, each with the command of the first of the two builds that batches
# it. Without ctest arguments the tests of the plain build leave a core
# idle most of their time, which these fill.
build_beside_tests() {
    ASAN_OPTIONS=detect_leaks=0 brelmora_phase sanitizer-build \
        cmake --build "$sanitize_build" --parallel "$(nproc)"
    BRELMORA_ALONE_BUILDS="$BRELMORA_BUILD $sanitize_build" \
        brelmora_phase alone "$BRELMORA_ROOT/scripts/compile_alone.sh"
}
brelmora_background_start "$BRELMORA_BUILD/beside-tests.log" build_beside_tests

# A comma-decimal locale of our own, so number formatting is tested under it
# without touching the machine's locales.
export LOCPATH="$BRELMORA_BUILD/locales"
if [ ! -d "$LOCPATH/de_DE.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" 2>/dev/null || true
fi

# From here on the tests run with a temporary folder of their own, and
# after each phase the run fails if they changed data/demo or left something
# there (scripts/test_guards.sh).
brelmora_guards_start

# Mesa's software rasteriser draws on a thread per core by default. The tests
# run a program or a server per core already, and those threads only contend:
# one each draws the same frames for about a quarter less processor time.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}

# The plain build holds the gl tests and the journeys. The journeys run after
# the gl tests, each on a desktop of its own, so that the gl tests' servers
# and the journeys' desktops do not load the machine at once. ctest's
# arguments, when given, choose among both builds' tests.
sanitize_selection=(-L 'unit|gui')
[ $# -gt 0 ] && sanitize_selection=("$@")
if [ $# -eq 0 ]; then
    brelmora_phase tests brelmora_with_display ctest --test-dir "$BRELMORA_BUILD" --output-on-failure \
        --parallel "$(nproc)" -LE journey
    brelmora_check_after tests
    brelmora_phase journeys brelmora_with_display ctest --test-dir "$BRELMORA_BUILD" --output-on-failure \
        --parallel "$(nproc)" -L journey
    brelmora_check_after journeys
else
    brelmora_phase tests brelmora_with_display ctest --test-dir "$BRELMORA_BUILD" --output-on-failure \
        --parallel "$(nproc)" "$@"
    brelmora_check_after tests
fi

# The sanitizer build's tests too run a suite to a process. Any finding
# aborts its test and fails the run. Leak checking is off: Qt, fontconfig
# and Mesa keep caches for the life of the process that it would report, and
# the program's own objects that live until exit are deliberate; the memory
# errors are what this run is for. The allocator keeps ten frames of each
# allocation's stack and 64 MB of freed memory, a quarter less work than its
# defaults: enough to name a misuse and where its memory came from. It marks
# a large block's memory usable again by writing its shadow, not by mapping
# fresh shadow pages over it: each such mapping stopped every core the test
# ran on to flush its address cache, 4 % of the run's processor time.
brelmora_background_wait
sanitizer_options=detect_leaks=0:abort_on_error=1:malloc_context_size=10:quarantine_size_mb=64:clear_shadow_mmap_threshold=1073741824
ASAN_OPTIONS=$sanitizer_options UBSAN_OPTIONS=print_stacktrace=1 \
    brelmora_phase sanitizer-tests brelmora_with_display ctest --test-dir "$sanitize_build" \
    --output-on-failure --parallel "$(nproc)" "${sanitize_selection[@]}"
brelmora_check_after sanitizer-tests

# The program itself, built with the sanitizers, driven as a user drives it:
# a few journeys of the plain build run against it. The first starts every
# demo scenario in turn, lets it draw its frames and closes it; the others
# open and close dialogs and delete objects, where a window outliving what
# it shows would read freed memory. A finding ends the program, and the
# journeys fail on the report it leaves on standard error. Each of the
# program's frames costs it more under the sanitizers, so only these few
# run: on two cores of a busy machine they took two minutes or a little
# more, the demo scenarios one after the other on one core and the rest
# beside them.
sanitized_journeys='(^|/)(DemoStartJourney|StreetPropertiesKeysJourney|FieldKeysJourney|ObjectDeletedUnderWindowJourney)\.'
if [ $# -eq 0 ]; then
    ASAN_OPTIONS=$sanitizer_options UBSAN_OPTIONS=print_stacktrace=1 \
        BRELMORA_JOURNEY_PROGRAM="$sanitize_build/src/Brelmora" \
        brelmora_phase sanitizer-journeys ctest --test-dir "$BRELMORA_BUILD" --output-on-failure \
        --parallel "$(nproc)" -L journey -R "$sanitized_journeys"
    brelmora_check_after sanitizer-journeys
fi

# The fuzz targets, briefly, on the committed seeds (and what earlier runs
# found); a crash fails the run. Each runs on one core for its seconds of
# wall time, so they run a core each, side by side.
run_fuzz() {
    local target=$1 seconds=$2 seeds=$3
    mkdir -p "$sanitize_build/corpus-$seeds"
    if ! "$sanitize_build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
            -artifact_prefix="$sanitize_build/" "$sanitize_build/corpus-$seeds" \
            "$BRELMORA_ROOT/tests/fuzz/corpus/$seeds" >"$sanitize_build/$target.log" 2>&1; then
        tail -n 40 "$sanitize_build/$target.log" >&2
        echo "$target found a crash; the input is in $sanitize_build/" >&2
        return 1
    fi
    echo "$target: $(grep -o 'Done [0-9]* runs.*' "$sanitize_build/$target.log")"
}
fuzz_all() {
    local target seconds seeds running=0 failed=0 cores
    cores=$(nproc)
    while read -r target seconds seeds; do
        if [ "$running" -ge "$cores" ]; then
            wait -n || failed=1
            running=$((running - 1))
        fi
        run_fuzz "$target" "$seconds" "$seeds" &
        running=$((running + 1))
    done <<'TARGETS'
fuzz_xml_load 25 xml
fuzz_archive_read 12 archive
fuzz_x_load 12 x
fuzz_console_tokenize 8 console
fuzz_simbion_project 8 simbion
fuzz_net_message 8 net
fuzz_speech_logic 8 speech
fuzz_grammar_read 8 grammar
fuzz_x_compressed 8 xzip
fuzz_amp_record 8 amp
fuzz_building_desc 8 building
fuzz_particle_file 8 particle
fuzz_convoy_manifest 8 convoy
fuzz_race_roster 8 roster
fuzz_layer_profile 8 layers
TARGETS
    while [ "$running" -gt 0 ]; do
        wait -n || failed=1
        running=$((running - 1))
    done
    return "$failed"
}
brelmora_phase fuzz fuzz_all
brelmora_check_after fuzz
brelmora_phase_summary
