#!/bin/sh
# Cold start of the menu program on the sample disc to its start page's
# completed load, side by side with a bare Qt WebEngine window loading the
# same page. Prints the wall time and peak memory of every run (GNU time).
#   bench/coldstart/menu-cold-start.sh [build folder] [runs]
set -eu
build=${1:-build/default}
runs=${2:-5}
disc="$PWD/$build/sample-disc"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

measure() {
    name=$1; shift
    /usr/bin/time -f "$name %e s %M KiB" "$@" >/dev/null 2>/tmp/lumivox-coldstart.$$ || true
    tail -n 1 /tmp/lumivox-coldstart.$$
    rm -f /tmp/lumivox-coldstart.$$
}

# One warm-up each, so both read the engine's files from the page cache.
measure warmup "$build/bench/coldstart/lumivox_menu_coldstart" "-c$disc/autorun.inf" >/dev/null
measure warmup "$build/bench/coldstart/lumivox_webengine_floor" "$disc/index.html" >/dev/null
i=0
while [ "$i" -lt "$runs" ]; do
    measure menu "$build/bench/coldstart/lumivox_menu_coldstart" "-c$disc/autorun.inf"
    measure floor "$build/bench/coldstart/lumivox_webengine_floor" "$disc/index.html"
    i=$((i + 1))
done
