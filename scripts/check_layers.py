#!/usr/bin/env python3
"""Fails when an include or a library dependency points up the layers of the house, when a form includes another
subsystem's form, or when SQL is reached outside the store.

Layers, lowest first: platform; infobase (the store, all SQL); core; the subsystems (access, cards, events, calls,
reflists, printing, settings, utilities, and the generator of contents, seed), their logic first, then their forms;
shell; app. A file may include its own layer and any layer below it, never one above, so no subsystem includes
shell/. A subsystem that needs another's logic names it in its CMake target, never a form of it: one form reaches
another subsystem's form through hooks that the shell wires. The libraries in src/CMakeLists.txt follow the same
order.

Usage: check_layers.py [ROOT]   ROOT is the folder that holds src/ (the repository, when left out).
"""
import pathlib
import re
import sys

SUBSYSTEMS = {"access", "cards", "events", "calls", "reflists", "printing", "settings", "utilities", "seed", "privacy", "checkin", "importing"}
LEVEL = {"platform": 0, "infobase": 1, "core": 2, "subsystem": 3, "shell": 4}
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
# A statement split over several literals is still caught by the literal that opens it ("SELECT count(*), ... ").
sql_text = re.compile(r'"[^"\n]*\b(SELECT\s.+\sFROM|INSERT INTO|UPDATE \w+ SET|DELETE FROM|VACUUM|ATTACH|DETACH|PRAGMA'
                      r'|REINDEX|(CREATE|DROP)( UNIQUE)? (TABLE|INDEX))\b|"\s*SELECT\s')
library_call = re.compile(r'^\s*zev_library\(\s*(\w+)(.*?)\)\s*$', re.M | re.S)
library_name = re.compile(r'\bzev_(\w+?)(_ui)?\b')


def layer(top):
    return "subsystem" if top in SUBSYSTEMS else top


def is_form(parts):
    """An include path or a file path below src/ that lies in a ui/ folder of its top folder."""
    return "ui" in parts[1:-1]


def check_sources(root, src, faults):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).parts
        if rel[0] not in LEVEL and rel[0] not in SUBSYSTEMS:
            continue
        mine = layer(rel[0])
        in_ui = is_form(rel)
        shown = path.relative_to(root)
        text = path.read_text(encoding="utf-8", errors="replace")
        if mine != "infobase":
            for m in sql_text.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{shown}:{line}: SQL text outside the store")
        for target in include.findall(text):
            parts = target.split("/")
            if target.startswith(("bench/", "app/")):
                faults.append(f"{shown}: includes {target}")
                continue
            if target.startswith("Q"):
                if target.startswith("QSql") and mine != "infobase":
                    faults.append(f"{shown}: reaches SQL outside the store ({target})")
                if target.startswith(("QtWidgets", "QWidget", "QDialog", "QMessageBox")) and not in_ui:
                    faults.append(f"{shown}: a logic file includes widgets ({target})")
                continue
            if len(parts) < 2 or parts[0] not in LEVEL and parts[0] not in SUBSYSTEMS:
                continue
            theirs = layer(parts[0])
            if LEVEL[theirs] > LEVEL[mine]:
                faults.append(f"{shown}: includes {target}, a layer above it")
            if not is_form(parts) or mine == "shell":
                continue
            if not in_ui:
                faults.append(f"{shown}: logic includes the form {target}")
            elif theirs == "subsystem" and parts[0] != rel[0]:
                faults.append(f"{shown}: a form includes the form {target} of another subsystem; "
                              f"reach it through a hook that the shell wires")


def check_libraries(root, src, faults):
    """The libraries' dependencies in src/CMakeLists.txt: none points up, none names another subsystem's forms."""
    cmake = src / "CMakeLists.txt"
    if not cmake.exists():
        return
    text = re.sub(r'#[^\n]*', '', cmake.read_text(encoding="utf-8", errors="replace"))
    for m in library_call.finditer(text):
        name, args = m.group(1), m.group(2)
        if name not in LEVEL and name not in SUBSYSTEMS:
            continue
        mine = layer(name)
        for dep in library_name.finditer(args):
            other, ui = dep.group(1), dep.group(2)
            if other == "all" or other not in LEVEL and other not in SUBSYSTEMS or other == name:
                continue
            theirs = layer(other)
            if LEVEL[theirs] > LEVEL[mine]:
                faults.append(f"{cmake.relative_to(root)}: zev_{name} depends on zev_{other}{ui or ''}, "
                              f"a layer above it")
            elif ui and theirs == "subsystem" and mine == "subsystem":
                faults.append(f"{cmake.relative_to(root)}: zev_{name} depends on the forms zev_{other}_ui "
                              f"of another subsystem")


def main(argv):
    root = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    if not src.is_dir():
        print(f"{src}: no such folder")
        return 2
    faults = []
    check_sources(root, src, faults)
    check_libraries(root, src, faults)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
