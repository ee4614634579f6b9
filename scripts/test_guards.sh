# What test.sh holds the tests to beyond their own verdicts: they leave the
# checkout's demo data as the build made it, and leave nothing behind in
# the temporary folder. Sourced by test.sh, after scripts/common.sh.

# Every file under data/demo with its checksum, one a line, by path.
brelmora_demo_checksums() {
    (cd "$BRELMORA_ROOT/data/demo" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# Called once the build has made the demo's assets, before any test runs:
# notes the demo's checksums, and gives the tests a temporary folder of
# their own (TMPDIR), made here and removed when the script ends. Another
# checkout testing at the same time, or any other program, writes into the
# system's folder, never into this one, so what is found in it was left by
# this run.
brelmora_guards_start() {
    BRELMORA_DEMO_SUMS="$BRELMORA_BUILD/demo-before-tests.sha256"
    brelmora_demo_checksums >"$BRELMORA_DEMO_SUMS"
    BRELMORA_TESTS_TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/brelmora-tests-XXXXXX")
    # Open to every user, as the system's own is: a test that checks what an
    # ordinary user may not write re-runs itself as one.
    chmod 1777 "$BRELMORA_TESTS_TMPDIR"
    trap brelmora_guards_end EXIT
    export TMPDIR="$BRELMORA_TESTS_TMPDIR"
}

brelmora_guards_end() {
    brelmora_background_stop
    rm -rf "$BRELMORA_TESTS_TMPDIR"
}

# Fails when a file of data/demo changed, appeared or went since the tests
# began, naming each.
brelmora_check_demo_unchanged() {
    local changes
    changes=$(diff "$BRELMORA_DEMO_SUMS" <(brelmora_demo_checksums) | grep '^[<>]' || true)
    [ -z "$changes" ] && return 0
    echo "The tests changed the checkout's data/demo (< as it was, > as it is now):" >&2
    echo "$changes" >&2
    return 1
}

# Names what the tests left in their temporary folder and empties it for
# the next phase. Fails on what the project's tests and program make there
# (their folders and files are named brelmora..., pictures end in .png, and
# Qt's runtime folder is runtime-<user> when a test forgot to give it one);
# anything else is named as left by a tool outside the project (the X
# server, the window manager, Mesa) and does not fail the run.
brelmora_check_nothing_left() {
    local phase=$1 entry ours=() others=()
    while IFS= read -r -d '' entry; do
        entry=${entry##*/}
        case "$entry" in
            brelmora* | runtime-* | *.png) ours+=("$entry") ;;
            *) others+=("$entry") ;;
        esac
    done < <(find "$BRELMORA_TESTS_TMPDIR" -mindepth 1 -maxdepth 1 -print0)
    find "$BRELMORA_TESTS_TMPDIR" -mindepth 1 -delete
    if [ ${#others[@]} -gt 0 ]; then
        echo "Left in the temporary folder by the $phase phase, by tools outside the project: ${others[*]}" >&2
    fi
    if [ ${#ours[@]} -gt 0 ]; then
        echo "The $phase phase left these in the temporary folder: ${ours[*]}" >&2
        return 1
    fi
}

# Both checks after a phase of tests; fails the run on either.
brelmora_check_after() {
    local phase=$1 failed=0
    brelmora_check_demo_unchanged || failed=1
    brelmora_check_nothing_left "$phase" || failed=1
    return $failed
}
