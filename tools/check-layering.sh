#!/bin/sh
# Prints every include that points from a library into one it may not use,
# and fails when there is one. Each include directive is parsed (any
# spacing after "#", quotes or angle brackets, whatever follows it) and the
# path itself is matched against the libraries: the longest folder of the
# table that the path starts with owns it. Paths of no library (Qt, the C
# library, headers beside the file) are not checked; a path that climbs
# out of its folder ("../") always fails.
#
# The table of allowed uses is the layer table of docs/ARCHITECTURE.md, read
# from there: each row names a library's files (folders, single headers) in
# its first column and, in its last, a path of each library it may use.
# Run from another folder with LUMIVOX_LAYERING_ROOT set to check a copy.
root=${LUMIVOX_LAYERING_ROOT:-"$(dirname "$0")/.."}
cd "$root" || exit 2
# One line per library: its paths, a "|", then the paths of what it may use.
table=$(awk '
/^## / { inside = ($0 == "## Layers and libraries") }
inside && /^\| *`/ {
    n = split($0, col, "|")
    line = ""
    for (c = 2; c <= n - 1; c += 3) {
        text = col[c]
        while (match(text, /`[^`]*`/)) {
            path = substr(text, RSTART + 1, RLENGTH - 2)
            sub(/\/$/, "", path)
            line = line " " path
            text = substr(text, RSTART + RLENGTH)
        }
        if (c == 2) line = line " |"
    }
    print line
}' docs/ARCHITECTURE.md)
if [ -z "$table" ]; then
    echo "no layer table in docs/ARCHITECTURE.md" >&2
    exit 2
fi
folders=$(echo "$table" | awk -F'|' '{ print $1 }' | tr ' ' '\n' | awk -F/ 'NF { print $1 }' | sort -u)
find $folders -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs awk -v table="$table" '
BEGIN {
    status = 0
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
        split(lines[i], side, "|")
        m = split(side[1], own, /[ \t]+/)
        lib = ""
        for (j = 1; j <= m; j++) {
            if (own[j] == "") continue
            if (lib == "") lib = own[j]
            paths[own[j]] = lib
        }
        if (lib == "") continue
        allowed[lib, lib] = 1
        m = split(side[2], uses, /[ \t]+/)
        for (j = 1; j <= m; j++) if (uses[j] != "") used[lib, uses[j]] = 1
    }
    # A use names a library by any of its paths.
    for (key in used) {
        split(key, k, SUBSEP)
        to = owner(k[2])
        if (to == "") {
            print "docs/ARCHITECTURE.md: " k[1] " may use " k[2] ", which is no library of the table"
            status = 2
            exit
        }
        allowed[k[1], to] = 1
    }
}
# The library that owns a path: the longest path of the table that it is
# or starts with as a folder.
function owner(path,    best, p) {
    best = ""
    for (p in paths)
        if ((path == p || index(path, p "/") == 1) && length(p) > length(best)) best = p
    return best == "" ? "" : paths[best]
}
/^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    close_char = substr(line, 1, 1) == "<" ? ">" : "\""
    line = substr(line, 2)
    end = index(line, close_char)
    if (end == 0) next
    path = substr(line, 1, end - 1)
    from = owner(FILENAME)
    if (from == "") next
    bad = 0
    if (path ~ /(^|\/)\.\.\//) bad = 1
    else {
        to = owner(path)
        if (to != "" && !((from, to) in allowed)) bad = 1
    }
    if (bad) {
        print FILENAME ":" FNR ":" $0
        status = 1
    }
}
END { exit status }
'
