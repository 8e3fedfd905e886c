#!/bin/sh
# Start of the authoring program to the first paint of its main window and
# back out, side by side with a bare Qt Widgets program that shows a
# QMainWindow. The user is one who has already chosen a language: a
# preparation run answers the first-start language dialog ("Deutsch", do not
# show again) and stores it in a hive of its own, which every measured run
# then reads. The two programs are run in turn; every run prints its wall
# time and peak resident memory (GNU time), the number of shared libraries
# mapped at its first paint and, for the authoring program, whether
# libQt6WebEngineCore was mapped then; the CPU time (user + system) of each
# run gives a third ratio, steadier than wall time on a loaded machine. A run that does
# not reach its first paint within the time-out is killed and reported; the
# script never waits longer than that per run. The end prints the medians,
# min/median/max of the per-pair ratios, and the peak memory of each.
#   bench/coldstart/wizard-cold-start.sh [build folder] [pairs] [time-out s]
set -eu
build=${1:-build/default}
pairs=${2:-9}
limit=${3:-60}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_CONFIG_HOME=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d)
unset LUMIVOX_BENCH_ANSWER_DIALOGS
out=$(mktemp) pairsfile=$(mktemp) log=$(mktemp)
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$out" "$out.t" "$out.o" "$pairsfile" "$log"' EXIT
wizard=$build/wizard/lumivox_wizard_coldstart
floor=$build/bench/coldstart/lumivox_qtwidgets_floor
for program in "$wizard" "$floor"; do
    [ -x "$program" ] || { echo "missing $program (cmake --build --preset default --target lumivox_wizard_coldstart lumivox_qtwidgets_floor)" >&2; exit 2; }
done

# One run: "<name> <wall s> <peak KiB> [webengine state]", or "<name> FAILED ..."
# when it did not reach its first paint (killed after $limit s, or ended early).
failures=0
measure() {
    name=$1; shift
    /usr/bin/time -f "%e %M %U %S" -o "$out.t" timeout -s KILL "$limit" "$@" >"$out.o" 2>>"$log" || true
    if grep -q "^first paint" "$out.o"; then
        line="$name $(tail -n 1 "$out.t") $(sed -n 's/^first paint, //p' "$out.o")"
    else
        line="$name FAILED: no first paint within ${limit} s ($(tail -n 1 "$out.t"))"
        failures=$((failures + 1))
    fi
    echo "$line"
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
        awk '{ print $1 / $5, $2 / $6, ($3 + $4) / ($7 + $8) }' >>"$pairsfile" ;;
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
echo "median wizard $(median wizard 2) s, peak $(median wizard 3) KiB; floor $(median floor 2) s, peak $(median floor 3) KiB"
echo "wizard $(grep "^wizard [0-9]" "$out" | sed 's/.*\(webengine: .*\)/\1/' | sort | uniq -c | tr -s ' ' | sed 's/^ //')"
echo "floor $(grep "^floor [0-9]" "$out" | sed 's/.*\(libraries: .*\)/\1/' | sort | uniq -c | tr -s ' ' | sed 's/^ //')"
for column in 1 2 3; do
    name=$(echo "time memory cpu" | cut -d' ' -f"$column")
    sort -g -k"$column" "$pairsfile" | awk -v c="$column" -v name="$name" '
        { v[NR] = $c }
        END { printf "ratio %s wizard/floor: min %.3f median %.3f max %.3f (%d pairs)\n",
              name, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR], NR }'
done
