#!/bin/sh
# Prints every include that points from a library into one it may not use,
# and fails when there is one. The table of allowed uses is the layer table
# of docs/ARCHITECTURE.md.
cd "$(dirname "$0")/.."
status=0
check() {
    folder=$1
    allowed=$2
    hits=$(grep -rn '#include "' "$folder" --include='*.h' --include='*.cpp' | grep -v -E "\"($allowed)/")
    if [ -n "$hits" ]; then
        echo "$hits"
        status=1
    fi
}
check platform 'platform'
check core 'core|platform'
check graphics 'graphics|core|platform'
check ui 'ui|graphics|core|platform'
check project 'project|ui|graphics|core|platform'
check slideshow 'slideshow|ui|graphics|core|platform'
check wizard 'wizard|project|slideshow|ui|graphics|core|platform'
check menu 'menu|project|ui|graphics|core|platform'
exit $status
