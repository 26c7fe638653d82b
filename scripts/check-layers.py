#!/usr/bin/env python3
"""The layer check: no source of a library includes a header of a higher
layer, and no library target depends on a target of a higher layer.

Every folder of the game belongs to one layer (LAYERS below, lowest first);
a file may include headers of its own layer and of the layers below. Test
programs, fuzz targets and benchmarks (tests/, fuzz/, bench/) may include
anything. A source folder that no layer names fails the check, so a new
folder is placed in the order before its first line is written.

    check-layers.py [root]      checks the tree (default: the repository)
    check-layers.py --self-test plants upward includes and dependencies in
                                the real tree (in memory) and fails unless
                                the check catches every one
"""

import fnmatch
import os
import re
import shutil
import sys
import tempfile

# Lowest first. A folder's layer is the longest prefix that names it;
# "MapObjects/" alone is the world core, its files directly in the folder.
LAYERS = [
    ("platform", ["platform/os"]),
    ("outside libraries", ["platform/"]),
    ("support library", ["libs/support/"]),
    ("base library", ["BaseLib/"]),
    ("world core", ["MapObjects/"]),
    ("path finding", ["Pathing/"]),
    ("world objects", ["MapObjects/Pile/", "MapObjects/Deco/", "MapObjects/Animal/", "MapObjects/Effects/",
                       "MapObjects/FutureEvents/", "MapObjects/Group/", "MapObjects/Search/"]),
    ("settlers, buildings, vehicles", ["MapObjects/Settler/", "MapObjects/Building/", "MapObjects/Vehicle/"]),
    ("economy", ["economy/", "libs/economyplanner/"]),
    ("logic, saved games", ["logic/", "LoadSave/", "libs/mapreader/", "libs/savereader/"]),
    ("scripts", ["Script/"]),
    ("computer players", ["AI/"]),
    ("network", ["net/", "libs/gamechannel/"]),
    ("interface", ["gui/"]),
    ("shell", ["Main/"]),
    ("tools", ["tools/"]),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
SKIPPED_PARTS = {"tests", "fuzz", "bench"}
SKIPPED_TOP = {"build", "data", "bench", "cmake", "scripts", ".git", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIBRARY = re.compile(r"ks_library\(\s*([^\s)]+)([^)]*)\)", re.S)


def layer_of(path):
    """(rank, name) of the layer that holds path, or None."""
    best = None
    for rank, (name, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            inside = path.startswith(prefix) if prefix.endswith("/") else (path == prefix or path.startswith(prefix + "/"))
            if inside and (best is None or len(prefix) > best[2]):
                best = (rank, name, len(prefix))
    if best is None:
        return None
    # Files in a subfolder of the world core that no layer names are of a
    # subsystem not placed yet.
    if best[1] == "world core" and path.count("/") > 1:
        return None
    return best[0], best[1]


def is_checked(path):
    parts = path.split("/")
    if parts[0] in SKIPPED_TOP or len(parts) < 2:
        return False
    return not any(p in SKIPPED_PARTS for p in parts[:-1]) and path.endswith(SOURCE_SUFFIXES)


def ignored_top_patterns(root):
    """The patterns of the repository's .gitignore that can name a folder at
    the top (build trees such as /build*/ hold generated sources)."""
    try:
        with open(os.path.join(root, ".gitignore"), encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    patterns = []
    for line in lines:
        pattern = line.strip().strip("/")
        if pattern and not line.startswith(("#", "!")) and "/" not in pattern:
            patterns.append(pattern)
    return patterns


def read_tree(root):
    """{relative path: text} of every checked source and every CMakeLists."""
    files = {}
    ignored = ignored_top_patterns(root)
    for folder, dirs, names in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        top = rel_folder.split("/")[0]
        if rel_folder != "." and (top in SKIPPED_TOP or any(fnmatch.fnmatchcase(top, p) for p in ignored)):
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(names):
            rel = name if rel_folder == "." else rel_folder + "/" + name
            if name == "CMakeLists.txt" or is_checked(rel):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    files[rel] = f.read()
    return files


def check_includes(files):
    faults = []
    for path, text in sorted(files.items()):
        if not is_checked(path):
            continue
        own = layer_of(path)
        if own is None:
            faults.append(f"{path}: its folder belongs to no layer (add it to LAYERS in scripts/check-layers.py)")
            continue
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = match.group(1)
            theirs = layer_of(target)
            if theirs is None:
                faults.append(f"{path}:{number}: includes {target}, whose folder belongs to no layer")
            elif theirs[0] > own[0]:
                faults.append(f"{path}:{number}: {own[1]} includes {target} of the higher layer {theirs[1]}")
    return faults


def check_targets(files):
    """Every library target's DEPS lie in its own layer or below."""
    folder_of = {}
    deps_of = {}
    for path, text in files.items():
        if not path.endswith("CMakeLists.txt"):
            continue
        folder = path[: -len("CMakeLists.txt")]
        for match in LIBRARY.finditer(text):
            target = match.group(1)
            folder_of[target] = folder
            words = match.group(2).split()
            deps = []
            if "DEPS" in words:
                for word in words[words.index("DEPS") + 1:]:
                    if word in ("EXCLUDE", "SHARED", "FLAT"):
                        break
                    deps.append(word)
            deps_of[target] = (path, deps)
    faults = []
    for target, (path, deps) in sorted(deps_of.items()):
        own = layer_of(folder_of[target] + "x.cpp")
        for dep in deps:
            if dep not in folder_of:
                continue  # a package of the system
            theirs = layer_of(folder_of[dep] + "x.cpp")
            if own and theirs and theirs[0] > own[0]:
                faults.append(f"{path}: target {target} ({own[1]}) depends on {dep} of the higher layer {theirs[1]}")
    return faults


def check(files):
    return check_includes(files) + check_targets(files)


# Each plant: (file to change, line added, what the check must report).
PLANTS = [
    ("MapObjects/Entity.cpp", '#include "AI/EntityAIInfo.h"', "higher layer computer players"),
    ("MapObjects/WorldManager.cpp", '#include "Pathing/Tiling.h"', "higher layer path finding"),
    ("MapObjects/MapObjectMgr.cpp", '#include "MapObjects/Settler/Settler.h"', "higher layer settlers"),
    ("Pathing/Tiling.cpp", '#include "economy/ESMgr.h"', "higher layer economy"),
    ("BaseLib/File.cpp", '#include "MapObjects/Entity.h"', "higher layer world core"),
    ("MapObjects/Entity.h", '#include "MapObjects/Unplaced/Thing.h"', "belongs to no layer"),
    ("MapObjects/CMakeLists.txt", "ks_library(MapObjectsPlanted DEPS logic)", "depends on logic"),
]


def self_test(root):
    files = read_tree(root)
    faults = check(files)
    if faults:
        print("self-test: the tree itself fails the check:", *faults, sep="\n  ")
        return 1
    missed = 0
    for path, line, expected in PLANTS:
        if path not in files:
            print(f"self-test: {path} is gone; choose another file to plant in")
            missed += 1
            continue
        planted = dict(files)
        planted[path] = line + "\n" + files[path]
        found = [f for f in check(planted) if expected in f]
        print(f"self-test: {line!r} in {path}: {'caught' if found else 'MISSED'}")
        missed += 0 if found else 1
    # A world object may use path finding; the core may not.
    allowed = dict(files)
    allowed["MapObjects/Pile/Pile.cpp"] = '#include "Pathing/Tiling.h"\n#include "MapObjects/Entity.h"\n'
    if check(allowed):
        print("self-test: a world object's include of path finding was refused")
        missed += 1
    # A build tree at the top that .gitignore ignores is not read.
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copy(os.path.join(root, ".gitignore"), scratch)
        os.makedirs(os.path.join(scratch, "build-asan", "Main"))
        with open(os.path.join(scratch, "build-asan", "Main", "Generated.cpp"), "w", encoding="utf-8") as f:
            f.write('#include "Main/Shell.h"\n')
        if read_tree(scratch):
            print("self-test: a source below build-asan/ was read")
            missed += 1
    return 1 if missed else 0


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test(argv[2] if len(argv) > 2 else os.path.dirname(here))
    root = argv[1] if len(argv) > 1 else os.path.dirname(here)
    faults = check(read_tree(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} fault(s)")
        return 1
    print("layer check: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
