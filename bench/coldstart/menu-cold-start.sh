#!/bin/sh
# Cold start of the menu program on the sample disc to its start page's
# completed load, side by side with a bare Qt WebEngine window loading the
# same page. Each run is measured with all the processes it starts (the
# web engine's helpers included): wall time, their CPU time and the peak of
# their summed resident memory. The two are run in turn; every pair gives
# the ratios menu/floor, and the end prints their minimum, median and
# maximum.
#   bench/coldstart/menu-cold-start.sh [build folder] [pairs]
set -eu
build=${1:-build/default}
pairs=${2:-9}
disc="$PWD/$build/sample-disc"
usage="$build/bench/coldstart/lumivox_process_tree_usage"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
export XDG_CONFIG_HOME=$(mktemp -d)
results=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$results"' EXIT

menu() { "$usage" "$build/bench/coldstart/lumivox_menu_coldstart" "-c$disc/autorun.inf" 2>/dev/null | tail -n 1; }
floor() { "$usage" "$build/bench/coldstart/lumivox_webengine_floor" "$disc/index.html" 2>/dev/null | tail -n 1; }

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
