#!/bin/sh
# Start of the authoring program to the first paint of its main window and
# back out, side by side with a bare Qt Widgets program that shows a
# QMainWindow. The user is one who has already chosen a language: a
# preparation run answers the first-start language dialog ("Deutsch", do not
# show again) and stores it in a hive of its own, which every measured run
# then reads. The two programs are run in turn, each started without a shell
# by lumivox_start_timer, which reads the steady clock when the program's
# "first paint" line arrives and when it has ended, and takes its CPU time
# (user + system) and peak resident memory from the kernel. Every run prints
# those, the number of shared libraries mapped at its first paint and, for
# the authoring program, whether libQt6WebEngineCore was mapped then. The
# start is the time to the first paint (the window exists and is drawn); the
# whole run adds closing the window and the program's end (settings saved).
# A run that does not reach its first paint within the time-out is killed
# and reported; the script never waits longer than that per run. The end
# prints the medians and min/median/max of the per-pair ratios.
#   bench/coldstart/wizard-cold-start.sh [build folder] [pairs] [time-out s]
set -eu
build=${1:-build/default}
pairs=${2:-9}
limit=${3:-60}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d)
unset LUMIVOX_BENCH_ANSWER_DIALOGS
out=$(mktemp) pairsfile=$(mktemp) log=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$out" "$pairsfile" "$log"' EXIT
wizard=$build/wizard/lumivox_wizard_coldstart
floor=$build/bench/coldstart/lumivox_qtwidgets_floor
timer=$build/bench/coldstart/lumivox_start_timer
for program in "$wizard" "$floor" "$timer"; do
    [ -x "$program" ] || { echo "missing $program (cmake --build --preset default --target lumivox_wizard_coldstart lumivox_qtwidgets_floor lumivox_start_timer)" >&2; exit 2; }
done

# One run: "<name> <first paint s> <end s> <cpu s> <peak KiB> <what it printed>",
# or "<name> FAILED ..." when it did not reach its first paint.
failures=0
measure() {
    name=$1; shift
    line=$("$timer" "$limit" "$@" 2>>"$log") || true
    case "$line" in
    FAILED*) failures=$((failures + 1)) ;;
    esac
    echo "$name $line"
}

# The user's choice of language, stored once; then one warm-up each, so
# that both read their libraries from the page cache.
LUMIVOX_BENCH_ANSWER_DIALOGS=1 measure prepare "$wizard"
measure warmup "$wizard"
measure warmup "$floor"
: >"$out"
i=0
while [ "$i" -lt "$pairs" ]; do
    w=$(measure wizard "$wizard")
    f=$(measure floor "$floor")
    echo "$w"; echo "$f"
    echo "$w" >>"$out"; echo "$f" >>"$out"
    case "$w$f" in
    *FAILED*) failures=$((failures + 1)) ;;
    *) echo "$(echo "$w" | cut -d' ' -f2-5) $(echo "$f" | cut -d' ' -f2-5)" |
        awk '{ print $1 / $5, $2 / $6, $4 / $8, $3 / $7 }' >>"$pairsfile" ;;
    esac
    i=$((i + 1))
done
if [ "$failures" -gt 0 ]; then
    echo "$failures run(s) did not reach their first paint; their program's messages:" >&2
    tail -n 20 "$log" >&2
fi
[ -s "$pairsfile" ] || { echo "no complete pair" >&2; exit 1; }
median() {
    grep "^$1 [0-9]" "$out" | awk '{print $'"$2"'}' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
echo "median wizard: first paint $(median wizard 2) s, end $(median wizard 3) s, cpu $(median wizard 4) s, peak $(median wizard 5) KiB"
echo "median floor: first paint $(median floor 2) s, end $(median floor 3) s, cpu $(median floor 4) s, peak $(median floor 5) KiB"
echo "wizard $(grep "^wizard [0-9]" "$out" | sed 's/.*\(webengine: .*\)/\1/' | sort | uniq -c | tr -s ' ' | sed 's/^ //')"
echo "floor $(grep "^floor [0-9]" "$out" | sed 's/.*\(libraries: .*\)/\1/' | sort | uniq -c | tr -s ' ' | sed 's/^ //')"
for column in 1 2 3 4; do
    name=$(echo "start whole-run memory cpu" | cut -d' ' -f"$column")
    sort -g -k"$column" "$pairsfile" | awk -v c="$column" -v name="$name" '
        { v[NR] = $c }
        END { printf "ratio %s wizard/floor: min %.3f median %.3f max %.3f (%d pairs)\n",
              name, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR], NR }'
done
