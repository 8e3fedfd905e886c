#!/usr/bin/env python3
"""Fails when a path or a name of code written in back-quotes in docs/ or in
a README names nothing in the tree, or when a decision record has no line in
the index docs/decisions/README.md.

A back-quoted span counts as a path when it has no blank, holds a "/" and
its first component is a folder of the tree's top or of the document's own
folder (a library's README names its files relative to itself). A path may
end in "/", carry a ":line" suffix, a "*" pattern, or leave out the
extension of a unit (`ui/web/Updater` stands for Updater.h and .cpp).

A span without a blank or a "/" counts as a name of code when it is a C++
name, maybe qualified (`TMenuConfig::LoadFromIni`), maybe with template
arguments or a call's arguments (`make<T>(…)`, `guarded(category, what,
fn)`), or two names joined by a dot (a test `Suite.Case`, a category
`lumivox.graphics`). Each of its names must occur in a file of the tree
that is no document: as a word, or as the "_"-separated parts of one (the
sound library's `Stream_Stop` is `lvsound_Stream_Stop`). Comments, strings
and build files count, so the key, value and folder names of stored files
are found where the code uses them; command lines, texts with blanks and
file names with other extensions are not names of code. The standard
library's and Qt's names (`std::`, `Q…`, `q…`) are not looked up, nor the
few of NOT_IN_CODE. A span that names a source file by its name alone
(`MainForm.h`, `make_golden.py`) must name a file of the tree.

    tools/check-doc-paths.py [ROOT]
"""
import glob
import os
import re
import subprocess
import sys

SPAN = re.compile(r"`([^`\n]+)`")
PATHLIKE = re.compile(r"^[A-Za-z0-9_.\-*/+]+$")
# Folders of the tree that a document may name; what lies below build/ and
# the installed layout (bin/, share/) is not in the tree.
SKIPPED_ROOTS = {"build", ".git"}

NAME = r"[A-Za-z_][A-Za-z0-9_]*"
QUALIFIED = re.compile(rf"^(?:{NAME}::)*{NAME}$")
DOTTED = re.compile(rf"^{NAME}\.{NAME}$")
SOURCE_FILE = re.compile(r"^[A-Za-z0-9_+\-]+\.(h|cpp|py)$")
WORD = re.compile(NAME)
# Neither ours, nor Qt's, nor used by the code, and named on purpose.
NOT_IN_CODE = {
    "typeid",  # a keyword the code avoids (docs/ARCHITECTURE.md says so)
    "DrawFromDC",  # an operation of the original bitmap that was left out
}
FOREIGN = re.compile(r"^(std::|Q[A-Z]|q[A-Z]|QT_|qt)")


def documents(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others",
                              "--exclude-standard", "*.md"],
                             capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = [os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "**", "*.md"),
                                                             recursive=True)]
    for rel in sorted(out):
        if rel.split("/")[0] in SKIPPED_ROOTS or not os.path.exists(os.path.join(root, rel)):
            continue
        if rel.startswith("docs/") or os.path.basename(rel) == "README.md":
            yield rel


def candidate(span):
    text = span.strip().strip("\"'<>")
    text = re.sub(r":\d+(-\d+)?(,\d+)*$", "", text)  # file.cpp:68 or :33,158
    text = text.rstrip("…").rstrip(".")
    if not text or "/" not in text or not PATHLIKE.match(text):
        return None
    if text.startswith(("/", "~", "./", "../")) or "//" in text:
        return None
    return text


def code_name(span):
    """The names a span of code consists of, or None when it is no name of
    code; a source file's name as [name] with its extension."""
    text = span.strip()
    if SOURCE_FILE.match(text):
        return [text]
    before = None
    while before != text:  # template arguments, nested ones too
        before = text
        text = re.sub(r"<[^<>]*>", "", text)
    text = re.sub(r"\([^()]*\)$", "", text)  # a call's arguments
    if QUALIFIED.match(text):
        return [] if FOREIGN.match(text) or text in NOT_IN_CODE else text.split("::")
    if DOTTED.match(text):
        return text.split(".")
    return None


def tree_names(root):
    """The words of the tree's files that are no documents, with every run
    of "_"-separated parts of each, and the names of its files."""
    try:
        files = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others",
                                "--exclude-standard"],
                               capture_output=True, text=True, check=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        files = [os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "**", "*"),
                                                           recursive=True)]
    words, file_names = set(), set()
    for rel in files:
        if not rel or rel.split("/")[0] in SKIPPED_ROOTS:
            continue
        file_names.add(os.path.basename(rel))
        if rel.endswith(".md"):
            continue
        # A file's name without its extension is a name too (a unit, a test).
        words.add(os.path.basename(rel).split(".")[0])
        try:
            with open(os.path.join(root, rel), "rb") as f:
                data = f.read()
        except OSError:
            continue
        if b"\0" in data:
            continue
        for word in set(WORD.findall(data.decode("utf-8", "replace"))):
            words.add(word)
            parts = word.split("_")
            if len(parts) > 2 or (len(parts) == 2 and all(parts)):
                for i in range(len(parts)):
                    for j in range(i + 1, len(parts) + 1):
                        if j - i < len(parts):
                            words.add("_".join(parts[i:j]))
    return words, file_names


def exists(base, path):
    full = os.path.join(base, path)
    if "*" in path:
        return bool(glob.glob(full) or glob.glob(full + ".*"))
    if os.path.exists(full):
        return True
    # A unit named without its extension.
    return bool(glob.glob(glob.escape(full.rstrip("/")) + ".*"))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    top = {e for e in os.listdir(root) if os.path.isdir(os.path.join(root, e))} - SKIPPED_ROOTS
    missing = []
    words, file_names = tree_names(root)
    for rel in documents(root):
        here = os.path.dirname(os.path.join(root, rel))
        local = {e for e in os.listdir(here)
                 if os.path.isdir(os.path.join(here, e))} - SKIPPED_ROOTS
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            lines = f.read().split("\n")
        in_code = False
        for number, line in enumerate(lines, 1):
            if line.lstrip().startswith("```"):
                in_code = not in_code
                continue
            if in_code:
                continue
            for span in SPAN.findall(line):
                path = candidate(span)
                if path is None:
                    names = None if "/" in span else code_name(span)
                    if names and SOURCE_FILE.match(names[0]):
                        if names[0] not in file_names:
                            missing.append(f"{rel}:{number}: `{span}` names no file of the tree")
                    elif names:
                        unknown = [n for n in names if n not in words]
                        if unknown:
                            missing.append(f"{rel}:{number}: `{span}` names nothing in the sources "
                                           f"({', '.join(unknown)})")
                    continue
                first = path.split("/")[0]
                if first in top and exists(root, path):
                    continue
                if first in local and exists(here, path):
                    continue
                if first in top or first in local:
                    missing.append(f"{rel}:{number}: `{span}` does not exist")
    # Every decision record has its line in the records' index.
    records = os.path.join(root, "docs", "decisions")
    index = os.path.join(records, "README.md")
    if os.path.exists(index):
        with open(index, encoding="utf-8") as f:
            listed = f.read()
        for name in sorted(os.listdir(records)):
            if name.endswith(".md") and name != "README.md" and f"`docs/decisions/{name}`" not in listed:
                missing.append(f"docs/decisions/README.md: no line for `docs/decisions/{name}`")
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
