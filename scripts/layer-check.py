#!/usr/bin/env python3
"""Holds the layers to their includes: each folder may include only what its layer may use.

    scripts/layer-check.py [--root DIR] --mfc-core HEADER...
    scripts/layer-check.py --self-test

--mfc-core names the headers of the windowless class layer (platform/CMakeLists.txt passes
them); every other header of platform/mfc belongs to the windows. Prints each include that
breaks a rule, and each header name two headers share (an include by name alone would be
ambiguous), and exits 1 when there is one.
"""
import argparse
import pathlib
import re
import sys
import tempfile

# Layers that may use only what they name (besides their own folder). "mfc-core" is the
# windowless part of platform/mfc, "mfc" the whole class layer. The first matching folder holds.
ALLOWED = [
    ("platform/mfc", ["platform/mfc"]),  # the core's files: mfc-core only (below)
    ("platform/image", []),
    ("platform/skin", []),
    ("platform/audio", []),
    ("platform/cardres", []),
    ("platform/tabstrip", ["mfc"]),
    ("net", ["mfc-core"]),
    ("rules/protocol", []),
    ("rules", ["rules/protocol", "net", "mfc-core"]),
    ("controls", ["mfc", "net", "platform/image", "platform/tabstrip"]),
    ("tools/peer", ["net"]),
    ("tools/resgen", []),
    ("tools/server", ["net", "rules"]),
    ("tools/hall", ["net", "rules/protocol", "framework", "mfc"]),
    ("tools/snap", []),
]
# Layers above the others, kept off what they must not know.
FORBIDDEN = [
    ("framework", ["game", "tools", "rules"], ["rules/protocol"]),
    ("game", ["tools"], []),
]
# System headers of the window layer, which the windowless layers must not include.
WINDOW_SYSTEM_HEADERS = {"commctrl.h", "windowsx.h", "commdlg.h", "richedit.h", "mshtml.h", "exdisp.h"}
WINDOWLESS = ("net", "rules")
SOURCE_FOLDERS = ("platform", "net", "rules", "controls", "framework", "game", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def resolve(root, source, name):
    """The include's path from the root, or None for a system header."""
    local = source.parent / name
    if local.is_file():
        return local.resolve().relative_to(root.resolve()).as_posix()
    if (root / name).is_file():
        return name
    return None


def layer_of(path, core):
    """The layer name an included file belongs to."""
    if under(path, "platform/mfc"):
        return "mfc-core" if pathlib.PurePosixPath(path).stem in core else "mfc-windows"
    return path


def allowed(target, uses, core):
    """Whether a file of a layer that may use `uses` may include `target`."""
    for use in uses:
        if use == "mfc" and under(target, "platform/mfc"):
            return True
        if use == "mfc-core" and layer_of(target, core) == "mfc-core":
            return True
        if use not in ("mfc", "mfc-core") and under(target, use):
            return True
    return False


def violations(root, core):
    root = pathlib.Path(root)
    core = {pathlib.PurePosixPath(h).stem for h in core}
    found = []
    for folder in SOURCE_FOLDERS:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp", ".c", ".rc") or not source.is_file():
                continue
            path = source.relative_to(root).as_posix()
            text = source.read_text(encoding="utf-8", errors="replace")
            for kind, name in INCLUDE.findall(text):
                target = resolve(root, source, name) if kind == '"' else None
                problem = check(path, name, target, core)
                if problem:
                    found.append(f"{path}: includes {name}: {problem}")
    return found


def shared_names(root):
    """Headers of the tree that share a file name: an include by name alone could mean either."""
    root = pathlib.Path(root)
    seen = {}
    for folder in SOURCE_FOLDERS + ("tests",):
        for header in sorted((root / folder).rglob("*.h")):
            seen.setdefault(header.name, []).append(header.relative_to(root).as_posix())
    return [f"{' and '.join(paths)}: share a name" for paths in seen.values() if len(paths) > 1]


def check(path, name, target, core):
    """Why the file at path may not include name (found at target, None for a system header)."""
    if target is None:
        if any(under(path, w) for w in WINDOWLESS) and name.lower() in WINDOW_SYSTEM_HEADERS:
            return "a windowless layer includes a window header"
        return None
    if under(target, "tests"):
        return "only tests include tests/"
    if under(path, "platform/mfc") and layer_of(path, core) == "mfc-core":
        if layer_of(target, core) != "mfc-core":
            return "the windowless class layer includes a window header"
        return None
    for layer, uses in ALLOWED:
        if under(path, layer):
            if under(target, layer) or allowed(target, uses, core):
                return None
            return f"{layer}/ may use only {', '.join(uses) or 'itself'}"
    for layer, denied, excepted in FORBIDDEN:
        if under(path, layer):
            if any(under(target, e) for e in excepted):
                return None
            if any(under(target, d) for d in denied) and not under(target, layer):
                return f"{layer}/ must not include {target.split('/')[0]}/"
    return None


def self_test():
    """The rules catch what they must, on a small tree of bad and good includes."""
    files = {
        "platform/mfc/CString.h": '#include <windows.h>\n',
        "platform/mfc/CWnd.h": '#include "platform/mfc/CString.h"\n',
        "platform/mfc/CList.h": '#include "platform/mfc/CWnd.h"\n',           # bad: core -> windows
        "net/Good.h": '#include "platform/mfc/CString.h"\n#include "net/Other.h"\n',
        "net/Other.h": "",
        "net/Bad.cpp": '#include "platform/mfc/CWnd.h"\n',                   # bad: a window class
        "rules/protocol/Record.h": "#include <cstdint>\n",
        "rules/Model.cpp": '#include "rules/protocol/Record.h"\n#include <commctrl.h>\n',  # bad
        "platform/skin/Engine.h": '#include "net/Other.h"\n',               # bad: a stand-in uses net
        "framework/App.cpp": '#include "rules/protocol/Record.h"\n#include "game/Game.h"\n',  # bad
        "game/Game.h": '#include "framework/App.h"\n',
        "framework/App.h": "",
        "controls/Bar.cpp": '#include "platform/mfc/CWnd.h"\n#include "net/Other.h"\n',
        "tools/peer/Peer.cpp": '#include "tests/Key.h"\n',                 # bad: tests/
        "tools/server/Table.cpp": '#include "rules/protocol/Record.h"\n#include "framework/App.h"\n',  # bad
        "tests/Key.h": "",
        "tests/App.h": "",                                                  # bad: framework/App.h
    }
    expected = {"platform/mfc/CList.h", "net/Bad.cpp", "rules/Model.cpp", "platform/skin/Engine.h",
                "framework/App.cpp", "tools/peer/Peer.cpp", "tools/server/Table.cpp",
                "framework/App.h and tests/App.h"}
    with tempfile.TemporaryDirectory() as tree:
        for name, text in files.items():
            path = pathlib.Path(tree, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        found = violations(tree, ["CString.h", "CList.h"]) + shared_names(tree)
    flagged = {line.split(":")[0] for line in found}
    if flagged != expected or len(found) != len(expected):
        print("layer-check self-test failed:\n  " + "\n  ".join(found))
        print("  missed:", sorted(expected - flagged), "wrongly flagged:", sorted(flagged - expected))
        return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--mfc-core", nargs="+", default=[])
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if not self_test():
        return 1
    if args.self_test:
        return 0
    if not args.mfc_core:
        parser.error("--mfc-core is required")
    found = violations(args.root, args.mfc_core) + shared_names(args.root)
    for line in found:
        print(line)
    if found:
        print(f"layer-check: {len(found)} include(s) or header name(s) break the layers")
        return 1
    print("layer-check: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
