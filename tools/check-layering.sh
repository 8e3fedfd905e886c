#!/bin/sh
# Prints every include that points from a library into one it may not use,
# and fails when there is one. Each include directive is parsed (any
# spacing after "#", quotes or angle brackets, whatever follows it) and the
# path itself is matched against the libraries: the longest folder of the
# table that the path starts with owns it. Paths of no library (Qt, the C
# library, headers beside the file) are not checked; a path that climbs
# out of its folder ("../") always fails.
#
# The table of allowed uses is the layer table of docs/ARCHITECTURE.md: a
# library, then what it may include, either libraries or single headers.
# Run from another folder with LUMIVOX_LAYERING_ROOT set to check a copy.
root=${LUMIVOX_LAYERING_ROOT:-"$(dirname "$0")/.."}
cd "$root" || exit 2
table='
platform          platform
platform/crash    platform/crash platform
platform/browser  platform/browser platform
platform/sound    platform/sound
core              core platform
graphics          graphics core platform
ui/images         ui/images ui/UiLog.h ui/UiStrings.h graphics core platform
ui                ui ui/images graphics core platform
ui/web            ui/web ui ui/images graphics core platform platform/browser
project           project core platform
programshell      programshell project ui ui/images graphics core platform platform/crash
slideshow         slideshow ui/images graphics core platform platform/sound/SoundApi.h platform/sound/SoundEntryPoints.h
slideshow/editors slideshow/editors slideshow ui ui/images graphics core platform
slideshow/window  slideshow/window slideshow graphics core platform
wizard            wizard programshell slideshow slideshow/editors project ui ui/images ui/web graphics core platform platform/crash platform/browser
menu              menu programshell project ui ui/images ui/web graphics core platform platform/crash platform/browser
'
folders=$(echo "$table" | awk 'NF { print $1 }' | awk -F/ '{ print $1 }' | sort -u)
# shellcheck disable=SC2086
find $folders -type f \( -name '*.h' -o -name '*.cpp' \) | sort | xargs awk -v table="$table" '
BEGIN {
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
        m = split(lines[i], f, /[ \t]+/)
        if (m < 2) continue
        libs[f[1]] = 1
        for (j = 2; j <= m; j++) allowed[f[1], f[j]] = 1
    }
    status = 0
}
# The library that owns a path: the longest folder of the table it starts with.
function owner(path,    best, lib) {
    best = ""
    for (lib in libs)
        if (index(path, lib "/") == 1 && length(lib) > length(best)) best = lib
    return best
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
        if (to != "" && !((from, to) in allowed) && !((from, path) in allowed)) bad = 1
    }
    if (bad) {
        print FILENAME ":" FNR ":" $0
        status = 1
    }
}
END { exit status }
'
