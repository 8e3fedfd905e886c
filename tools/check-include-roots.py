#!/usr/bin/env python3
"""Checks the include roots of the build against the layer table of
docs/ARCHITECTURE.md.

check-include-roots.py agree SOURCE BUILD
    Every header folder a library's sources see through the build's include
    roots belongs to a library its row may use, and every library its row
    names is seen: the table and the CMake links say the same.

check-include-roots.py refuse SOURCE BUILD
    Compiles, with the real compile command of a source of each library that
    lies in another's folder (and of the libraries around them), files that
    include a header of a library it may not use, and expects the compiler
    not to find the header; and one that includes a header it may use, and
    expects it to compile.

The compile commands are read from BUILD/compile_commands.json.
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


def read_table(source):
    """{library: (its paths, the paths of what it may use)}, keyed by its
    first path."""
    table = {}
    inside = False
    with open(os.path.join(source, "docs", "ARCHITECTURE.md"), encoding="utf-8") as doc:
        for line in doc:
            if line.startswith("## "):
                inside = line.strip() == "## Layers and libraries"
            if not inside or not re.match(r"\|\s*`", line):
                continue
            cols = line.split("|")
            own = [p.rstrip("/") for p in re.findall(r"`([^`]*)`", cols[1])]
            uses = [p.rstrip("/") for p in re.findall(r"`([^`]*)`", cols[4])]
            table[own[0]] = (own, uses)
    if not table:
        sys.exit("no layer table in docs/ARCHITECTURE.md")
    return table


class Layers:
    def __init__(self, source):
        self.table = read_table(source)
        self.paths = {p: lib for lib, (own, _) in self.table.items() for p in own}
        self.allowed = {}
        for lib, (_, uses) in self.table.items():
            allowed = {lib}
            for use in uses:
                to = self.owner(use)
                if to is None:
                    sys.exit(f"docs/ARCHITECTURE.md: {lib} may use {use}, which is no library of the table")
                allowed.add(to)
            self.allowed[lib] = allowed

    def owner(self, path):
        """The library of the longest table path that path is or lies in."""
        best = None
        for p in self.paths:
            if (path == p or path.startswith(p + "/")) and (best is None or len(p) > len(best)):
                best = p
        return None if best is None else self.paths[best]


def compile_commands(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return json.load(f)


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def include_roots(args, build):
    """The include roots of the build tree among the include folders of a command."""
    roots_dir = os.path.realpath(os.path.join(build, "include-roots"))
    roots = []
    for i, a in enumerate(args):
        folder = None
        for flag in ("-I", "-isystem"):
            if a == flag and i + 1 < len(args):
                folder = args[i + 1]
            elif a.startswith(flag) and len(a) > len(flag):
                folder = a[len(flag):]
        if folder and os.path.realpath(folder).startswith(roots_dir + os.sep):
            roots.append(os.path.realpath(folder))
    return roots


def root_entries(root):
    """The paths a root links ("ui/controls", "platform/IniFile.h")."""
    entries = []
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            full = os.path.join(folder, name)
            if os.path.islink(full):
                entries.append(os.path.relpath(full, root))
    return entries


def libraries(source, build, layers):
    """{library: [(source file, its compile arguments, its directory)]}."""
    found = {}
    for entry in compile_commands(build):
        # A library's source that a test program or a tool compiles again
        # sees what that program links.
        args = arguments(entry)
        output = args[args.index("-o") + 1] if "-o" in args else entry.get("output", "")
        if output.split("/")[0] in ("tests", "tools", "bench", "fuzz"):
            continue
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(path, os.path.realpath(source))
        lib = layers.owner(rel)
        if lib is not None and not rel.startswith(".."):
            found.setdefault(lib, []).append((rel, args, entry["directory"]))
    return found


def agree(source, build):
    layers = Layers(source)
    found = libraries(source, build, layers)
    problems = []
    for lib, units in sorted(found.items()):
        seen_roots = set()
        for rel, args, _ in units:
            for root in include_roots(args, build):
                seen_roots.add(root)
                for entry in root_entries(root):
                    to = layers.owner(entry)
                    if to is not None and to not in layers.allowed[lib]:
                        problems.append(f"{rel}: the build lets it include {entry} ({to}), its row does not")
        for use in layers.table[lib][1]:
            if not any(os.path.exists(os.path.join(root, use)) for root in seen_roots):
                problems.append(f"{lib}: its row may use {use}, the build gives it no root that holds it")
    missing = sorted(set(layers.table) - set(found) - {"platform/sound/SoundApi.h"})
    for lib in missing:
        problems.append(f"{lib}: a row of the table without compiled sources")
    for p in sorted(set(problems)):
        print(p)
    print(f"{len(found)} libraries compared with the layer table")
    return 1 if problems else 0


# (the library whose source's command is used, the header, whether it must
# compile). Each library that lies in another's folder is refused a header
# above it and one beside it, and compiles one it may use; the sound
# library's interface, a root of headers alone, is shown by its users: the
# engine and the fake see its two headers and nothing of the library.
REFUSE_CASES = [
    ("platform/crash", "core/object/Interface.h", False),
    ("platform/crash", "platform/browser/WebBrowser.h", False),
    ("platform/crash", "platform/PlatformLog.h", True),
    ("platform/browser", "core/object/Interface.h", False),
    ("platform/browser", "platform/crash/CrashReporter.h", False),
    ("platform/browser", "platform/PlatformLog.h", True),
    ("platform/sound", "platform/PlatformLog.h", False),
    ("platform/sound", "core/object/Interface.h", False),
    ("platform/sound", "platform/sound/SoundApi.h", True),
    ("platform/sound/fake/FakeSoundLibrary.cpp", "platform/sound/SoundEngine.h", False),
    ("platform/sound/fake/FakeSoundLibrary.cpp", "platform/sound/SoundEntryPoints.h", True),
    ("ui/web/html", "programshell/SystemError.h", False),
    ("ui/web/html", "platform/crash/CrashReporter.h", False),
    ("ui/web/html", "platform/browser/WebBrowser.h", True),
    ("ui/images", "ui/shell/MainFormSkin.h", False),
    ("ui/images", "ui/UiStrings.h", True),
    ("ui", "ui/web/Updater.h", False),
    ("ui", "ui/images/CustomImageList.h", True),
    ("ui/web", "ui/web/html/ShowWebPageForm.h", False),
    ("ui/web", "programshell/SystemError.h", False),
    ("ui/web", "ui/web/Updater.h", True),
    ("slideshow", "slideshow/editors/TransitionPropertyFrameUnit.h", False),
    ("slideshow", "slideshow/window/DemoSlideShowPlayer.h", False),
    ("slideshow", "platform/sound/SoundEngine.h", False),
    ("slideshow", "platform/sound/SoundApi.h", True),
    ("slideshow/window", "slideshow/editors/TransitionPropertyFrameUnit.h", False),
    ("slideshow/window", "ui/dialogs/MessageBox.h", False),
    ("slideshow/window", "slideshow/SlideShowUnit.h", True),
    ("slideshow/editors", "slideshow/window/DemoSlideShowPlayer.h", False),
    ("slideshow/editors", "wizard/LumivoxWizardForm.h", False),
    ("slideshow/editors", "slideshow/SlideShowUnit.h", True),
    ("core", "platform/crash/CrashReporter.h", False),
    ("core", "platform/IniFile.h", True),
]


def probe_command(args, probe):
    """The library's command, compiling the probe for syntax alone."""
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ", "-c"):
            skip = True
            continue
        if a in ("-MD", "-MMD") or a.endswith((".cpp", ".cc", ".c")):
            continue
        out.append(a)
    # A launcher (ccache) in front of the compiler is left out.
    if os.path.basename(out[0]) == "ccache":
        out = out[1:]
    return out + ["-fsyntax-only", probe]


def refuse(source, build):
    layers = Layers(source)
    found = libraries(source, build, layers)
    with tempfile.TemporaryDirectory() as tmp:

        def run(case):
            lib, header, legal = case
            # A case names a library, or one source of it (a library with
            # sources of different include roots).
            units = [u for units in found.values() for u in units if u[0] == lib] or found.get(lib)
            if not units:
                return f"FAIL {lib}: no compiled source of the library"
            if not os.path.exists(os.path.join(source, header)):
                return f"FAIL {header}: no such header in the tree"
            _, args, directory = units[0]
            probe = os.path.join(tmp, f"{lib.replace('/', '-')}-{os.path.basename(header)}.cpp")
            with open(probe, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\n')
            result = subprocess.run(probe_command(args, probe), cwd=directory, capture_output=True, text=True)
            # Refused at the probe's own line, not at an include further in.
            not_found = result.returncode != 0 and re.search(
                re.escape(os.path.basename(probe)) + r":1:\d+: fatal error: " + re.escape(header) + ": No such file",
                result.stderr) is not None
            if legal and result.returncode == 0:
                return f"ok   {lib} includes {header}"
            if not legal and not_found:
                return f"ok   {lib} cannot include {header}"
            what = "does not compile" if legal else "is not refused for a missing file"
            return f"FAIL {lib} including {header} {what}:\n{result.stderr[-2000:]}"

        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            results = list(pool.map(run, REFUSE_CASES))
    for r in results:
        print(r)
    return 1 if any(r.startswith("FAIL") for r in results) else 0


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("agree", "refuse"):
        sys.exit(__doc__)
    mode, source, build = sys.argv[1:]
    sys.exit(agree(source, build) if mode == "agree" else refuse(source, build))


if __name__ == "__main__":
    main()
