#!/bin/sh
# Installs a built tree into a temporary prefix and checks the XDG layout:
# the programs in bin/, their data in share/lumivox/ (with the menu program
# that the export copies), the desktop entry and the projects' MIME type.
#   tools/check-install.sh <build folder>
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
need() {
    if [ ! -e "$prefix/$1" ]; then echo "missing: $1"; fail=1; fi
}
need bin/LumivoxWizard
need bin/Lumivox
need lib/lumivox/lumivox-html.so
need share/lumivox/Lumivox.jpg
need share/lumivox/Lumivox_de.html
need share/lumivox/Lang/LumivoxWizard.DEU.lng
need share/lumivox/Lang/LumivoxWizard.ENU.lng
need share/applications/lumivox-wizard.desktop
need share/mime/packages/lumivox.xml
need share/icons/hicolor/128x128/apps/lumivox-wizard.png
[ -x "$prefix/bin/LumivoxWizard" ] || { echo "not executable: bin/LumivoxWizard"; fail=1; }
# The export finds the menu program in the data folder: the installed one.
if [ "$(readlink -f "$prefix/share/lumivox/Lumivox")" != "$(readlink -f "$prefix/bin/Lumivox")" ]; then
    echo "share/lumivox/Lumivox does not lead to bin/Lumivox"; fail=1
fi
desktop=$prefix/share/applications/lumivox-wizard.desktop
grep -qx 'Exec=LumivoxWizard %f' "$desktop" || { echo "desktop entry: no Exec with a file"; fail=1; }
grep -qx 'MimeType=application/x-lumivox-project;' "$desktop" || { echo "desktop entry: no MIME type"; fail=1; }
grep -q 'type="application/x-lumivox-project"' "$prefix/share/mime/packages/lumivox.xml" || { echo "no MIME type"; fail=1; }
grep -q 'glob pattern="\*.lvm"' "$prefix/share/mime/packages/lumivox.xml" || { echo "no *.lvm glob"; fail=1; }
# Always validated: tools/lumivox-setup.sh installs desktop-file-utils.
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail=1
else
    echo "desktop-file-validate missing: install desktop-file-utils (tools/lumivox-setup.sh does)"; fail=1
fi
[ "$fail" -eq 0 ] && echo "installed layout complete"
exit "$fail"
