#!/usr/bin/env python3
"""Fails when a path written in back-quotes in docs/ or in a README names
nothing in the tree, or when a decision record has no line in the index
docs/decisions/README.md.

A back-quoted span counts as a path when it has no blank, holds a "/" and
its first component is a folder of the tree's top or of the document's own
folder (a library's README names its files relative to itself). A path may
end in "/", carry a ":line" suffix, a "*" pattern, or leave out the
extension of a unit (`ui/web/Updater` stands for Updater.h and .cpp).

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
