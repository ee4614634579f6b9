# Shared by run.sh and test.sh: install what is missing, configure, build.
# Sourced, not run.

BRELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BRELMORA_BUILD=${BRELMORA_BUILD:-$BRELMORA_ROOT/build}

brelmora_missing_packages() {
    local wanted missing=()
    wanted=$(grep -v '^\s*#' "$BRELMORA_ROOT/scripts/dependencies.txt" | grep -v '^\s*$')
    for package in $wanted; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    echo "${missing[@]}"
}

brelmora_install_dependencies() {
    local missing
    missing=$(brelmora_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing missing packages: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These packages are missing and cannot be installed without root: $missing" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq || true
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null; then
        echo "Could not install: $missing" >&2
        return 1
    fi
}

# Compiler caches hit across clones of the project (CI builds a fresh one).
export CCACHE_BASEDIR="$BRELMORA_ROOT"
export CCACHE_NOHASHDIR=true
# The cache knows a unit by the files the compiler reports it read, rather
# than by running the preprocessor first: on a miss, which is every unit of a
# cold build, that pass would be done for nothing.
export CCACHE_DEPEND=true

brelmora_build() {
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    cmake -S "$BRELMORA_ROOT" -B "$BRELMORA_BUILD" -G Ninja \
        -DBRELMORA_WERROR=$werror "$@" >/dev/null || return 1
    cmake --build "$BRELMORA_BUILD" --parallel "$(nproc)"
}

# Runs a command under a virtual display when there is no display.
brelmora_with_display() {
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
    fi
}

# Runs one phase of a script and notes its wall and processor time (its own
# and its children's), so a slow CI run shows where the time went.
BRELMORA_PHASE_LINES=()
BRELMORA_RUN_START=${BRELMORA_RUN_START:-$EPOCHREALTIME}
brelmora_children_cpu() {
    # The children's user and system ticks of the shell whose process id is
    # given (in a background phase a subshell: $$ names the script's);
    # read from /proc because `times` in a command substitution would
    # report the substitution's own.
    awk '{print $16 + $17, $16, $17}' "/proc/$1/stat"
}
brelmora_phase_line() {
    local name=$1 start=$2 ticks=$3 total=$4 user=$5 system=$6
    awk -v n="$name" -v s="$start" -v e="$EPOCHREALTIME" -v t="$ticks" \
        -v c="$total" -v u="$user" -v y="$system" \
        'BEGIN { printf "%-16s %7.0f s wall %8.0f s processor (%.0f user, %.0f system)", n ":", e - s, c / t, u / t, y / t }'
}
brelmora_phase() {
    local name=$1; shift
    local start=$EPOCHREALTIME shell=$BASHPID ticks before after line
    ticks=$(getconf CLK_TCK)
    read -r -a before <<<"$(brelmora_children_cpu "$shell")"
    "$@"
    read -r -a after <<<"$(brelmora_children_cpu "$shell")"
    line=$(brelmora_phase_line "$name" "$start" "$ticks" "$((after[0] - before[0]))" \
        "$((after[1] - before[1]))" "$((after[2] - before[2]))")
    BRELMORA_PHASE_LINES+=("$line")
    [ -n "${BRELMORA_PHASE_FILE:-}" ] && echo "$line" >>"$BRELMORA_PHASE_FILE"
    echo "== $line"
}

# Phases that need no display and hold nothing the tests wait for (the
# second build, the files compiled alone) run beside the tests, which leave
# cores idle while their programs wait for frames and servers: on two cores
# that is most of a core through the journeys. They run at the lowest
# priority, so the tests get the processor whenever they want it, with the
# temporary folder the script started with (the tests' own is checked for
# what the tests leave there), their output kept in a log that is shown when
# they fail. Usage: brelmora_background_start LOG FUNCTION; later
# brelmora_background_wait, which fails when the function did.
brelmora_background_start() {
    BRELMORA_BACKGROUND_LOG=$1; shift
    BRELMORA_BACKGROUND_PHASES="$BRELMORA_BACKGROUND_LOG.phases"
    : >"$BRELMORA_BACKGROUND_PHASES"
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        BRELMORA_PHASE_LINES=()
        BRELMORA_PHASE_FILE=$BRELMORA_BACKGROUND_PHASES
        "$@"
    ) >"$BRELMORA_BACKGROUND_LOG" 2>&1 &
    BRELMORA_BACKGROUND_PID=$!
    trap brelmora_background_stop EXIT
    echo "== Running in the background at low priority: $* (output in $BRELMORA_BACKGROUND_LOG)"
}
# Ends the background phases and everything they started, when the script
# ends before it waited for them.
brelmora_background_stop() {
    [ -n "${BRELMORA_BACKGROUND_PID:-}" ] || return 0
    brelmora_kill_tree "$BRELMORA_BACKGROUND_PID"
    BRELMORA_BACKGROUND_PID=
}
brelmora_kill_tree() {
    local child
    for child in $(pgrep -P "$1"); do
        brelmora_kill_tree "$child"
    done
    kill "$1" 2>/dev/null || true
}
brelmora_background_wait() {
    local start=$EPOCHREALTIME status=0 line
    wait "$BRELMORA_BACKGROUND_PID" || status=$?
    BRELMORA_BACKGROUND_PID=
    while IFS= read -r line; do
        BRELMORA_PHASE_LINES+=("(beside) $line")
    done <"$BRELMORA_BACKGROUND_PHASES"
    line=$(awk -v s="$start" -v e="$EPOCHREALTIME" \
        'BEGIN { printf "%-16s %7.0f s wall", "(waited for)", e - s }')
    BRELMORA_PHASE_LINES+=("$line")
    if [ "$status" -ne 0 ]; then
        tail -n 200 "$BRELMORA_BACKGROUND_LOG" >&2
        echo "A background phase failed (exit $status); its whole output is in $BRELMORA_BACKGROUND_LOG" >&2
        return "$status"
    fi
    echo "== The background phases are done: $line"
}

brelmora_phase_summary() {
    local ticks total
    ticks=$(getconf CLK_TCK)
    read -r -a total <<<"$(awk '{print $14 + $15 + $16 + $17, $14 + $16, $15 + $17}' "/proc/$$/stat")"
    echo "== Time by phase, on $(nproc) cores (beside: ran during the phases before the wait):"
    printf '   %s\n' "${BRELMORA_PHASE_LINES[@]}"
    printf '   %s\n' "$(brelmora_phase_line whole "$BRELMORA_RUN_START" "$ticks" "${total[@]}")"
}
