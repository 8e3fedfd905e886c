#!/bin/sh
# The layering check itself: a copy of the libraries passes, and each of the
# includes below, appended to a core file of the copy, makes it fail (a
# toolkit header in angle brackets, an indented directive, an allowed path
# in a trailing comment, and the headers of two platform sub-libraries).
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for f in platform core graphics ui project programshell slideshow wizard menu; do
    cp -R "$src/$f" "$tmp/$f"
done
if ! LUMIVOX_LAYERING_ROOT="$tmp" sh "$src/tools/check-layering.sh" >/dev/null; then
    echo "FAIL: the unchanged copy of the tree does not pass"
    status=1
fi
target=core/base/Log.cpp
cp "$tmp/$target" "$tmp/$target.orig"
while IFS= read -r include; do
    [ -n "$include" ] || continue
    cp "$tmp/$target.orig" "$tmp/$target"
    printf '%s\n' "$include" >>"$tmp/$target"
    if LUMIVOX_LAYERING_ROOT="$tmp" sh "$src/tools/check-layering.sh" >/dev/null; then
        echo "FAIL: not caught: $include"
        status=1
    else
        echo "caught: $include"
    fi
done <<'CASES'
#include <ui/controls/TavoSpinEdit.h>
#  include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/MessageBox.h" // core/base/Log.h
#include "platform/crash/CrashReporter.h"
#include "platform/sound/SoundEngine.h"
CASES
exit $status
