#!/bin/sh
# Start of the authoring program to the first paint of its main window and
# back out, side by side with a bare Qt Widgets program that shows a
# QMainWindow. The two are alternated; every run prints its wall time and
# peak memory (GNU time), the end the medians and their ratio. The
# authoring program's runs also say whether the web engine was mapped.
#   bench/coldstart/wizard-cold-start.sh [build folder] [runs]
set -eu
build=${1:-build/default}
runs=${2:-9}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$out"' EXIT
wizard=$build/wizard/lumivox_wizard_coldstart
floor=$build/bench/coldstart/lumivox_qtwidgets_floor

measure() {
    name=$1; shift
    /usr/bin/time -f "$name %e %M" -o "$out.t" "$@" >"$out.o" 2>/dev/null || true
    line="$(tail -n 1 "$out.t") $(grep -o "webengine: .*" "$out.o" || true)"
    echo "$line"
    echo "$line" >>"$out"
}

# The first run answers the first-start language dialog; one warm-up each
# so that both read their libraries from the page cache.
measure warmup "$wizard" >/dev/null
measure warmup "$floor" >/dev/null
: >"$out"
i=0
while [ "$i" -lt "$runs" ]; do
    measure wizard "$wizard"
    measure floor "$floor"
    i=$((i + 1))
done
median() {
    grep "^$1 " "$out" | awk '{print $'"$2"'}' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
wt=$(median wizard 2); ft=$(median floor 2)
wm=$(median wizard 3); fm=$(median floor 3)
echo "median wizard ${wt} s ${wm} KiB, floor ${ft} s ${fm} KiB"
awk -v a="$wt" -v b="$ft" -v c="$wm" -v d="$fm" 'BEGIN {printf "ratio time %.2f, peak memory %.2f\n", a / b, c / d}'
