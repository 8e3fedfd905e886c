#!/bin/sh
# Peak memory of the menu program's start with an icon of large dimensions
# (a PNG of 7900 x 7900 pixels with alpha: a file of a few hundred KB that
# is 238 MiB decoded whole) against the same start with a small icon (the
# same picture at 64 x 64). Both run the sample disc to its start page's
# completed load; the runs alternate and every pair gives the ratio
# large/small of wall time and of the peak of the summed resident memory
# of the program and its helpers. The icon is read at the sizes the window
# shows (at most 128 x 128), so the target for memory is a ratio of 1.10
# at most.
#   bench/coldstart/menu-icon-start.sh [build folder] [pairs] [time-out s]
set -eu
build=${1:-build/default}
pairs=${2:-5}
limit=${3:-60}
usage="$build/bench/coldstart/lumivox_process_tree_usage"
menu="$build/bench/coldstart/lumivox_menu_coldstart"
[ -f "$build/sample-disc/autorun.inf" ] || { echo "missing $build/sample-disc (cmake --build --preset default --target lumivox_sample_disc)" >&2; exit 2; }
for program in "$usage" "$menu"; do
    [ -x "$program" ] || { echo "missing $program" >&2; exit 2; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
results="$work/results"
log="$work/log"
trap 'rm -rf "$work"' EXIT

# Two copies of the sample disc, each naming its own icon.
for side in small large; do
    cp -r "$build/sample-disc" "$work/$side"
    sed -i "s/^icon=.*/icon=icon.png/" "$work/$side/autorun.inf"
done
python3 - "$work/small/icon.png" 64 "$work/large/icon.png" 7900 <<'PY'
import struct, sys, zlib
def png(path, side):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    row = b"\0" + bytes([30, 60, 200, 255]) * side
    z = zlib.compressobj(9)
    data = b"".join(z.compress(row) for _ in range(side)) + z.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))
args = sys.argv[1:]
for i in range(0, len(args), 2):
    png(args[i], int(args[i + 1]))
PY
echo "icons: small $(stat -c %s "$work/small/icon.png") bytes, large $(stat -c %s "$work/large/icon.png") bytes"

run() {
    line=$("$usage" --limit "$limit" "$menu" "-c$work/$1/autorun.inf" 2>"$log" | tail -n 1) || true
    case "$line" in
    *processes) echo "$line" ;;
    *) echo "run did not end within ${limit} s: $1" >&2; tail -n 20 "$log" >&2; exit 1 ;;
    esac
}

run small >/dev/null
run large >/dev/null
i=0
while [ "$i" -lt "$pairs" ]; do
    s=$(run small)
    l=$(run large)
    echo "small $s"
    echo "large $l"
    # wall and memory of both: fields 1 and 6 of each line.
    echo "$l $s" | awk '{ print $1 / $10, $6 / $15 }' >>"$results"
    i=$((i + 1))
done
for column in 1 2; do
    name=$(echo "wall memory" | cut -d' ' -f"$column")
    sort -g -k"$column" "$results" | awk -v c="$column" -v name="$name" '
        { v[NR] = $c }
        END { printf "ratio %s large/small icon: min %.3f median %.3f max %.3f (%d pairs)\n",
              name, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR], NR }'
done
