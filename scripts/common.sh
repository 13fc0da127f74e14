# Sourced by ./dev and by every script here.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
tools=$build/tools

say() { printf '== %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# quietly COMMAND...: shows a step's output only when it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 </dev/null || status=$?
    ((status == 0)) || cat "$log" >&2
    rm -f "$log"
    return "$status"
}

# Wine itself, under emulation where scripts/setup found that the kernel needs it.
wine() {
    local emulated=$tools/emulated_wine/lib/wine
    if [[ -d $emulated ]]; then
        "$emulated/wine-preloader" "$emulated/wine" "$@"
    else
        command wine "$@"
    fi
}

# Our C++ files, committed or not.
sources() {
    find "$root" -path "$build" -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort
}
