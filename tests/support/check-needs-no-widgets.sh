#!/bin/sh
# Fails when the program $1 needs a Qt Widgets library (its dynamic section
# names every shared library it was linked with).
needed=$(readelf -d "$1" | grep NEEDED) || { echo "no dynamic section in $1"; exit 2; }
echo "$needed"
if echo "$needed" | grep -q 'libQt6Widgets'; then
    echo "$1 links Qt Widgets"
    exit 1
fi
