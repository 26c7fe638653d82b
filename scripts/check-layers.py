#!/usr/bin/env python3
"""The layer check: no source of a library includes a header of a higher
layer, and no library target depends on a target of a higher layer.

Every folder of the game belongs to one layer (LAYERS below, lowest first);
a file may include headers of its own layer and of the layers below. Inside
a layer of several libraries (LIBRARY_ORDER) a library may include and
depend on the libraries before it only.

A service slot (an interface called through Service<I...>()) is a port: it
exists so that a lower library calls a higher one. A slot whose every real
implementation (its named null, a CNull... class, does not count) lies in a
library at or below every library that calls it crosses nothing and fails
the check: its callers call the provider directly. Test
programs, fuzz targets and benchmarks (tests/, fuzz/, bench/) may include
anything. A source folder that no layer names fails the check, so a new
folder is placed in the order before its first line is written.

Each layer's README (the README.md of its first folder) lists, in three
paragraphs, the ports its code declares, answers and calls:

    Ports declared here: `ITiling`, `IGameSession`.
    Ports answered here: none.
    Ports called here: `IGameSession`.

and the check compares each list with the code, both ways. A layer whose
code declares, answers or calls a port needs such a README.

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

# Lowest first. A folder's layer is the longest prefix that names it.
LAYERS = [
    ("platform", ["platform/os"]),
    ("outside libraries", ["platform/"]),
    ("support library", ["libs/support/"]),
    ("base library", ["BaseLib/"]),
    ("world core", ["WorldCore/"]),
    ("path finding", ["Pathing/"]),
    ("world objects", ["WorldObjects/"]),
    ("units", ["Units/"]),
    ("economy", ["economy/", "libs/economyplanner/"]),
    ("logic, saved games", ["logic/", "LoadSave/", "libs/mapreader/", "libs/savereader/"]),
    ("scripts", ["Script/"]),
    ("computer players", ["AI/"]),
    ("network", ["net/", "libs/gamechannel/"]),
    ("interface", ["gui/"]),
    ("shell", ["Main/"]),
    ("tools", ["tools/"]),
]

# The libraries of one layer, lowest first: the order of their targets.
LIBRARY_ORDER = {
    "world objects": [
        "WorldObjects/Effects/",
        "WorldObjects/Pile/",
        "WorldObjects/Deco/",
        "WorldObjects/Animal/",
        "WorldObjects/FutureEvents/",
        "WorldObjects/Group/",
        "WorldObjects/Search/",
    ],
    "units": ["Units/Settler/", "Units/Building/", "Units/Vehicle/"],
}

# Libraries that know nothing of the game: their sources include only their
# own headers (and the standard library's), and only the named folders
# include theirs.
SEALED = {"libs/economyplanner/": ["AI/"]}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
# The README that lists a layer's ports: the one of its first folder.
LAYER_READMES = {prefixes[0].rstrip("/") + "/README.md": name for name, prefixes in LAYERS}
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
    return best[0], best[1]


def rank_of(path):
    """(layer rank, rank inside the layer, name) of path, or None. Libraries
    of a layer without an order share its rank."""
    layer = layer_of(path)
    if layer is None:
        return None
    inner = 0
    for index, prefix in enumerate(LIBRARY_ORDER.get(layer[1], [])):
        if path.startswith(prefix):
            inner = index + 1
    return layer[0], inner, layer[1]


def library_name(path):
    """The layer's name, and the library's folder where the layer orders them."""
    rank = rank_of(path)
    order = LIBRARY_ORDER.get(rank[2], [])
    return rank[2] if rank[1] == 0 or not order else order[rank[1] - 1].rstrip("/")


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
            if name == "CMakeLists.txt" or is_checked(rel) or rel in LAYER_READMES:
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    files[rel] = f.read()
    return files


def check_sealed(path, number, target):
    """The fault of one quoted include by the SEALED rules, or None."""
    for folder, users in SEALED.items():
        if path.startswith(folder) and not target.startswith(folder):
            return f"{path}:{number}: {folder} includes only its own headers, not {target}"
        if target.startswith(folder) and not path.startswith(folder) and not any(path.startswith(u) for u in users):
            return f"{path}:{number}: only {', '.join(users)} may include {target}"
    return None


def check_includes(files):
    faults = []
    for path, text in sorted(files.items()):
        if not is_checked(path):
            continue
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            sealed = match and check_sealed(path, number, match.group(1))
            if sealed:
                faults.append(sealed)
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
            elif rank_of(target)[:2] > rank_of(path)[:2]:
                faults.append(f"{path}:{number}: {library_name(path)} includes {target} of the later library {library_name(target)}")
    return faults


def check_targets(files):
    """Every library target's DEPS lie in its own layer or below."""
    folder_of = {}
    deps_of = {}
    grouping = set()  # a FLAT target names a layer's libraries together
    for path, text in files.items():
        if not path.endswith("CMakeLists.txt"):
            continue
        folder = path[: -len("CMakeLists.txt")]
        for match in LIBRARY.finditer(text):
            target = match.group(1)
            folder_of[target] = folder
            words = match.group(2).split()
            if "FLAT" in words:
                grouping.add(target)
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
            elif target not in grouping and rank_of(folder_of[dep] + "x.cpp")[:2] > rank_of(folder_of[target] + "x.cpp")[:2]:
                faults.append(f"{path}: target {target} depends on {dep} of the later library {library_name(folder_of[dep] + 'x.cpp')}")
    return faults


# Slots that cross nothing yet, each waiting for its callers to call the
# provider directly. The list only shrinks: a slot that crosses nothing and
# is not named here fails, and so does a name here that is no seam (any
# more), so that the list never outlives what it excuses.
SEAMS_BEING_REMOVED = set()

SLOT_CALL = re.compile(r"\b(?:Service<|TServiceSlot<)(I\w+)>")
CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:([^;{]*)\{")
BASE = re.compile(r"\b(I\w+)\b")
INSTALL = re.compile(r"::(?:Install|Remove)\(|TScopedService<|IsInstalled\(")


def check_ports(files):
    """Every slot interface is a port: one of its real implementations lies
    in a library above one of its callers."""
    callers = {}
    providers = {}
    for path, text in sorted(files.items()):
        if not is_checked(path) or layer_of(path) is None:
            continue
        for line in text.splitlines():
            for interface in SLOT_CALL.findall(line):
                if not INSTALL.search(line):
                    callers.setdefault(interface, set()).add(path)
        for match in CLASS.finditer(text):
            if match.group(1).startswith("CNull"):
                continue
            for interface in BASE.findall(match.group(2)):
                providers.setdefault(interface, set()).add(path)
    faults = []
    seams = set()
    for interface, calling in sorted(callers.items()):
        providing = providers.get(interface)
        if not providing:
            continue  # only its named null so far
        lowest_caller = min(rank_of(p)[:2] for p in calling)
        if all(rank_of(p)[:2] <= lowest_caller for p in providing):
            seams.add(interface)
            if interface in SEAMS_BEING_REMOVED:
                continue
            where = ", ".join(sorted({library_name(p) for p in providing}))
            by = ", ".join(sorted({library_name(p) for p in calling}))
            faults.append(f"{interface}: a slot that crosses nothing: implemented in {where}, called from {by}")
    for interface in sorted(SEAMS_BEING_REMOVED - seams):
        faults.append(f"{interface}: no seam any more; take it off SEAMS_BEING_REMOVED in scripts/check-layers.py")
    return faults


INTERFACE = re.compile(r"\bclass\s+(I\w+)\s*(?:final\s*)?(?::[^;{]*)?\{")
PORT_LIST = re.compile(r"^Ports (declared|answered|called) here:(.*?)(?:\n\s*\n|\Z)", re.S | re.M)
PORT_NAME = re.compile(r"`(I\w+)`")
PORT_LISTS = ("declared", "answered", "called")
COMMENT = re.compile(r"//[^\n]*")


def ports_of_layers(files):
    """{layer: {"declared"|"answered"|"called": set of ports}} from the code."""
    code = {path: COMMENT.sub("", text) for path, text in files.items() if is_checked(path) and layer_of(path) is not None}
    slots = set()
    for text in code.values():
        slots.update(SLOT_CALL.findall(text))
    layers = {}
    for path, text in sorted(code.items()):
        own = layers.setdefault(layer_of(path)[1], {kind: set() for kind in PORT_LISTS})
        own["declared"].update(i for i in INTERFACE.findall(text) if i in slots)
        for match in CLASS.finditer(text):
            if not match.group(1).startswith("CNull"):
                own["answered"].update(i for i in BASE.findall(match.group(2)) if i in slots)
        for line in text.splitlines():
            if not INSTALL.search(line):
                own["called"].update(SLOT_CALL.findall(line))
    return layers


def check_port_lists(files):
    """Each layer README's lists of the ports declared, answered and called
    in the layer match the code."""
    faults = []
    code = ports_of_layers(files)
    for readme, layer in LAYER_READMES.items():
        used = code.get(layer, {kind: set() for kind in PORT_LISTS})
        if readme not in files:
            if any(used.values()):
                faults.append(f"{readme}: missing; layer {layer} holds ports and its README lists them")
            continue
        listed = {kind: None for kind in PORT_LISTS}
        for match in PORT_LIST.finditer(files[readme]):
            listed[match.group(1)] = (listed[match.group(1)] or set()) | set(PORT_NAME.findall(match.group(2)))
        for kind in PORT_LISTS:
            if listed[kind] is None:
                names = ", ".join(f"`{i}`" for i in sorted(used[kind])) or "none"
                faults.append(f"{readme}: no line 'Ports {kind} here: {names}.'")
                continue
            for port in sorted(listed[kind] - used[kind]):
                faults.append(f"{readme}: lists {port} as {kind} here, which the code of layer {layer} does not")
            for port in sorted(used[kind] - listed[kind]):
                faults.append(f"{readme}: the code of layer {layer} has {port} {kind} here; its list lacks it")
    return faults


def check_code(files):
    return check_includes(files) + check_targets(files) + check_ports(files)


def check(files):
    return check_code(files) + check_port_lists(files)


# Each plant: (file to change, line added, what the check must report).
PLANTS = [
    ("WorldCore/Entity.cpp", '#include "AI/EntityAIInfo.h"', "higher layer computer players"),
    ("WorldCore/WorldManager.cpp", '#include "Pathing/Tiling.h"', "higher layer path finding"),
    ("WorldCore/MapObjectMgr.cpp", '#include "Units/Settler/Settler.h"', "higher layer units"),
    ("WorldCore/MapObjectMgr.cpp", '#include "WorldObjects/Pile/PileMgr.h"', "higher layer world objects"),
    ("WorldObjects/Pile/Pile.cpp", '#include "Units/Building/Building.h"', "higher layer units"),
    ("Pathing/Tiling.cpp", '#include "economy/ESMgr.h"', "higher layer economy"),
    ("BaseLib/File.cpp", '#include "WorldCore/Entity.h"', "higher layer world core"),
    ("WorldCore/Entity.h", '#include "Unplaced/Thing.h"', "belongs to no layer"),
    ("WorldCore/CMakeLists.txt", "ks_library(WorldCorePlanted DEPS logic)", "depends on logic"),
    ("WorldObjects/Pile/Pile.cpp", '#include "WorldObjects/Search/SearchRoutines.h"', "later library WorldObjects/Search"),
    ("Units/Settler/Settler.cpp", '#include "Units/Building/Building.h"', "later library Units/Building"),
    ("WorldObjects/Effects/CMakeLists.txt", "ks_library(EffectsPlanted DEPS WorldObjectsAnimal)", "later library WorldObjects/Animal"),
    # A slot whose provider sits in its caller's own library, and one whose
    # provider sits in an earlier library of the caller's layer.
    ("Pathing/Tiling.cpp",
     "class CPlantedCount final : public IPlantedCount {};\nint Planted() { return Service<IPlantedCount>().Count(); }",
     "IPlantedCount: a slot that crosses nothing"),
    ("WorldObjects/Search/SearchRoutines.cpp", "int Planted() { return Service<IPlantedHerd>().Count(); }",
     "IPlantedHerd: a slot that crosses nothing"),
    # The planner library reaches into the game, and the game's logic
    # reaches into the library past the computer players.
    ("libs/economyplanner/EcoTables.cpp", '#include "economy/ESMgr.h"', "includes only its own headers"),
    ("libs/economyplanner/EcoTables.cpp", '#include "Tables.h"', "includes only its own headers"),
    ("logic/Game.cpp", '#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"', "only AI/ may include"),
    # A caller-shaped port: its provider in another folder of the layer of
    # its every caller, where the caller could call the provider directly.
    ("logic/Game.cpp", "int Planted() { return Service<IPlantedSession>().Count(); }",
     "IPlantedSession: a slot that crosses nothing"),
    # A README that names a port the code does not have, and code that has
    # a port its layer's README does not list.
    ("WorldCore/README.md", "Ports declared here: `IPlantedGhost`.\n",
     "WorldCore/README.md: lists IPlantedGhost as declared here"),
    ("Pathing/Fogging.cpp", "int Planted() { return Service<IPlantedUnlisted>().Count(); }",
     "Pathing/README.md: the code of layer path finding has IPlantedUnlisted called here"),
]

# Planted beside the plants above where they need a second file: the real
# provider in an earlier library, a named null higher up that must not count.
PLANT_PARTNERS = [
    ("IPlantedHerd", "WorldObjects/Animal/AnimalMgr.cpp", "class CPlantedHerd : public IPlantedHerd {};"),
    ("IPlantedCount", "logic/Game.cpp", "class CNullPlantedCount final : public IPlantedCount {};"),
    ("IPlantedSession", "libs/mapreader/MapChunkReader.cpp", "class CPlantedSession final : public IPlantedSession {};"),
    ("IPlantedUnlisted", "Units/Building/Building.cpp", "class CPlantedUnlisted final : public IPlantedUnlisted {};"),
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
        for interface, partner, partner_line in PLANT_PARTNERS:
            if interface in line:
                planted[partner] = partner_line + "\n" + planted[partner]
        found = [f for f in check(planted) if expected in f]
        print(f"self-test: {line!r} in {path}: {'caught' if found else 'MISSED'}")
        missed += 0 if found else 1
    # A world object may use path finding; the core may not.
    allowed = dict(files)
    allowed["WorldObjects/Pile/Pile.cpp"] = '#include "Pathing/Tiling.h"\n#include "WorldCore/Entity.h"\n'
    if check_code(allowed):
        print("self-test: a world object's include of path finding was refused")
        missed += 1
    # An excuse that outlived its seam.
    SEAMS_BEING_REMOVED.add("IPlantedGone")
    stale = [f for f in check(files) if "IPlantedGone: no seam any more" in f]
    SEAMS_BEING_REMOVED.discard("IPlantedGone")
    print(f"self-test: a gone seam left on SEAMS_BEING_REMOVED: {'caught' if stale else 'MISSED'}")
    missed += 0 if stale else 1
    # A port from an earlier library to a later one is what a slot is for;
    # a named null beside the caller is no provider.
    port = dict(files)
    port["WorldObjects/Animal/AnimalMgr.cpp"] = "int Planted() { return Service<IPlantedFind>().Count(); }\n" + files["WorldObjects/Animal/AnimalMgr.cpp"]
    port["WorldObjects/Search/SearchRoutines.cpp"] = "class CPlantedFind : public IPlantedFind {};\n" + files["WorldObjects/Search/SearchRoutines.cpp"]
    port["WorldObjects/Animal/Animal.cpp"] = "class CNullPlantedFind final : public IPlantedFind {};\n" + files["WorldObjects/Animal/Animal.cpp"]
    if check_code(port):
        print("self-test: a port from the animals to the searches was refused:", *check_code(port), sep="\n  ")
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
