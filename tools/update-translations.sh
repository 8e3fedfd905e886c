#!/bin/sh
# Brings the translation files of the authoring program up to date with the
# sources: lupdate collects every text of the string tables
# (QT_TRANSLATE_NOOP with the table's name as context) and of tr() calls
# (one context per form) from the program and the libraries it links. New
# texts appear as unfinished entries; translate them (Qt Linguist or an
# editor) before committing: tools/check-translations.sh fails while one is
# left. German is the source language: its file repeats every text.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -source-language de_DE \
  platform core graphics ui project programshell slideshow wizard \
  -ts resources/translations/LumivoxWizard.DEU.ts resources/translations/LumivoxWizard.ENU.ts
# The German file repeats its sources.
python3 tools/translations/fill-translations.py resources/translations/LumivoxWizard.DEU.ts --source
