#!/usr/bin/env python3
"""Fills the unfinished entries of a translation file from a table.

    fill-translations.py FILE.ts TABLE.py   (TABLE defines EN = {German: text})
    fill-translations.py FILE.ts --source   (the source language: each text
                                             is its own translation)

Entries without a table text stay unfinished, so that
tools/check-translations.sh names them."""
import re
import sys


def escape(text):
    text = text.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    text = text.replace('"', '&quot;').replace("'", '&apos;')
    return text.replace('\r', '<byte value="xd"/>').replace('\n', '\n')


def main():
    path, table = sys.argv[1], sys.argv[2]
    if table == '--source':
        lookup = None
    else:
        scope = {}
        exec(open(table, encoding='utf-8').read(), scope)
        lookup = {escape(k): escape(v) for k, v in scope['EN'].items()}
    text = open(path, encoding='utf-8').read()
    pattern = re.compile(r'(<source>((?:(?!</source>).)*)</source>\s*)<translation type="unfinished"></translation>', re.S)

    def fill(match):
        source = match.group(2)
        target = source if lookup is None else lookup.get(source)
        if target is None:
            return match.group(0)
        return '%s<translation>%s</translation>' % (match.group(1), target)

    text = pattern.sub(fill, text)
    open(path, 'w', encoding='utf-8').write(text)


main()
