#!/bin/sh
# Fails when a text of the sources has no translation in one of the shipped
# translation files: lupdate runs over the sources into copies of the .ts
# files, and no entry of a copy may stay unfinished.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$root"/resources/translations/*.ts "$tmp"/
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -source-language de_DE \
  platform core graphics ui project programshell slideshow wizard -ts "$tmp"/*.ts
status=0
for ts in "$tmp"/*.ts; do
  missing=$(grep -c 'type="unfinished"' "$ts" || true)
  if [ "$missing" != 0 ]; then
    echo "$(basename "$ts"): $missing texts without translation:"
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | sed 's/^ */  /'
    status=1
  fi
done
[ $status = 0 ] && echo "every text is translated"
exit $status
