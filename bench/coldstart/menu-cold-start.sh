#!/bin/sh
# Cold start of the menu program on the sample disc to its start page's
# completed load, side by side with a bare Qt WebEngine window loading the
# same page. Each run is measured with all the processes it starts (the
# web engine's helpers included): wall time, their CPU time and the peak of
# their summed resident memory. The two are run in turn; every pair gives
# the ratios menu/floor, and the end prints their minimum, median and
# maximum.
# A run that has not loaded its page within the time-out is killed (with its
# helpers) and the script stops with the run's messages.
#   bench/coldstart/menu-cold-start.sh [build folder] [pairs] [time-out s]
set -eu
build=${1:-build/default}
pairs=${2:-9}
limit=${3:-60}
disc="$PWD/$build/sample-disc"
usage="$build/bench/coldstart/lumivox_process_tree_usage"
[ -f "$disc/autorun.inf" ] || { echo "missing $disc (cmake --build --preset default --target lumivox_sample_disc)" >&2; exit 2; }
for program in "$usage" "$build/bench/coldstart/lumivox_menu_coldstart" "$build/bench/coldstart/lumivox_webengine_floor"; do
    [ -x "$program" ] || { echo "missing $program" >&2; exit 2; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
export XDG_CONFIG_HOME=$(mktemp -d)
results=$(mktemp)
log=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$results" "$log"' EXIT

run() {
    line=$("$usage" --limit "$limit" "$@" 2>"$log" | tail -n 1) || true
    case "$line" in
    *processes) echo "$line" ;;
    *) echo "run did not end within ${limit} s: $*" >&2; tail -n 20 "$log" >&2; exit 1 ;;
    esac
}
menu() { run "$build/bench/coldstart/lumivox_menu_coldstart" "-c$disc/autorun.inf"; }
floor() { run "$build/bench/coldstart/lumivox_webengine_floor" "$disc/index.html"; }

# One warm-up each, so both read the engine's files from the page cache.
menu >/dev/null
floor >/dev/null
i=0
while [ "$i" -lt "$pairs" ]; do
    m=$(menu)
    f=$(floor)
    echo "menu  $m"
    echo "floor $f"
    # wall, cpu and memory of both: fields 1, 3 and 6 of each line.
    echo "$m $f" | awk '{ print $1 / $10, $3 / $12, $6 / $15 }' >>"$results"
    i=$((i + 1))
done
for column in 1 2 3; do
    name=$(echo "wall cpu memory" | cut -d' ' -f"$column")
    sort -g -k"$column" "$results" | awk -v c="$column" -v name="$name" '
        { v[NR] = $c }
        END { printf "ratio %s menu/floor: min %.3f median %.3f max %.3f (%d pairs)\n",
              name, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR], NR }'
done
