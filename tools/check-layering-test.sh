#!/bin/sh
# The layering check itself: a copy of the libraries passes, and each of the
# includes below, appended to a file of the copy, makes it fail (a toolkit
# header in angle brackets, an indented directive, an allowed path in a
# trailing comment, the headers of two platform sub-libraries, and libraries
# that lie inside another's folder). The table is the copy's
# docs/ARCHITECTURE.md.
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for f in platform core graphics ui project programshell slideshow wizard menu; do
    cp -R "$src/$f" "$tmp/$f"
done
mkdir "$tmp/docs"
cp "$src/docs/ARCHITECTURE.md" "$tmp/docs/"
if ! LUMIVOX_LAYERING_ROOT="$tmp" sh "$src/tools/check-layering.sh" >/dev/null; then
    echo "FAIL: the unchanged copy of the tree does not pass"
    status=1
fi
# Each case: the file of the copy that gets the line, then the line.
while IFS= read -r case; do
    [ -n "$case" ] || continue
    target=${case%% *}
    include=${case#* }
    cp "$tmp/$target" "$tmp/$target.orig"
    printf '%s\n' "$include" >>"$tmp/$target"
    if LUMIVOX_LAYERING_ROOT="$tmp" sh "$src/tools/check-layering.sh" >/dev/null; then
        echo "FAIL: not caught in $target: $include"
        status=1
    else
        echo "caught in $target: $include"
    fi
    mv "$tmp/$target.orig" "$tmp/$target"
done <<'CASES'
core/base/Log.cpp #include <ui/controls/TavoSpinEdit.h>
core/base/Log.cpp #  include "ui/dialogs/MessageBox.h"
core/base/Log.cpp #include "ui/dialogs/MessageBox.h" // core/base/Log.h
core/base/Log.cpp #include "platform/crash/CrashReporter.h"
core/base/Log.cpp #include "platform/sound/SoundEngine.h"
ui/images/CustomImageList.cpp #include "ui/controls/TavoSpinEdit.h"
ui/UiUnits.cpp #include "ui/web/Updater.h"
slideshow/SlideShowUnit.cpp #include "slideshow/editors/TransitionPropertyFrameUnit.h"
slideshow/window/DemoSlideShowPlayer.cpp #include "ui/dialogs/MessageBox.h"
slideshow/SlideShowUnit.cpp #include "platform/sound/SoundEngine.h"
CASES
exit $status
