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
brelmora_children_cpu() {
    # The shell's children's user and system ticks; read from /proc because
    # `times` in a command substitution would report the subshell's.
    awk '{print $16 + $17, $16, $17}' "/proc/$$/stat"
}
brelmora_phase() {
    local name=$1; shift
    local start=$EPOCHREALTIME ticks=$(getconf CLK_TCK) before after
    read -r -a before <<<"$(brelmora_children_cpu)"
    "$@"
    read -r -a after <<<"$(brelmora_children_cpu)"
    local line
    line=$(awk -v n="$name" -v s="$start" -v e="$EPOCHREALTIME" -v t="$ticks" \
        -v c="$((after[0] - before[0]))" -v u="$((after[1] - before[1]))" -v y="$((after[2] - before[2]))" \
        'BEGIN { printf "%-16s %7.0f s wall %8.0f s processor (%.0f user, %.0f system)", n ":", e - s, c / t, u / t, y / t }')
    BRELMORA_PHASE_LINES+=("$line")
    echo "== $line"
}
brelmora_phase_summary() {
    echo "== Time by phase, on $(nproc) cores:"
    printf '   %s\n' "${BRELMORA_PHASE_LINES[@]}"
}
