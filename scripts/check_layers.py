#!/usr/bin/env python3
"""Fails when an include points up the layers of the house, or SQL is reached outside the store.

Layers, lowest first: platform; infobase (the store); core; the subsystems and utilities (their logic, then
their forms); shell; app. A file may include its own layer and any layer below it, never one above.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"
SUBSYSTEMS = {"access", "cards", "events", "calls", "reflists", "printing", "settings", "seed", "utilities"}
LEVEL = {"platform": 0, "infobase": 1, "core": 2, "subsystem": 3, "shell": 4}
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
# A statement split over several literals is still caught by the literal that opens it ("SELECT count(*), ... ").
sql_text = re.compile(r'"[^"\n]*\b(SELECT\s.+\sFROM|INSERT INTO|UPDATE \w+ SET|DELETE FROM|VACUUM|ATTACH|DETACH|PRAGMA'
                      r'|REINDEX|(CREATE|DROP)( UNIQUE)? (TABLE|INDEX))\b|"\s*SELECT\s')


def layer(rel_parts):
    top = rel_parts[0]
    return "subsystem" if top in SUBSYSTEMS else top


faults = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(src).parts
    mine = layer(rel)
    in_ui = "ui" in rel[1:-1]
    text = path.read_text(encoding="utf-8", errors="replace")
    if mine != "infobase":
        for m in sql_text.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            faults.append(f"{path.relative_to(root)}:{line}: SQL text outside the store")
    for target in include.findall(text):
        parts = target.split("/")
        if target.startswith(("bench/", "app/")):
            faults.append(f"{path.relative_to(root)}: includes {target}")
            continue
        if target.startswith("Q"):
            if target.startswith("QSql") and mine != "infobase":
                faults.append(f"{path.relative_to(root)}: reaches SQL outside the store ({target})")
            if target.startswith(("QtWidgets", "QWidget", "QDialog", "QMessageBox")) and not in_ui:
                faults.append(f"{path.relative_to(root)}: a logic file includes widgets ({target})")
            continue
        if len(parts) < 2 or parts[0] not in LEVEL and parts[0] not in SUBSYSTEMS:
            continue
        theirs = layer(parts)
        if LEVEL[theirs] > LEVEL[mine]:
            faults.append(f"{path.relative_to(root)}: includes {target}, a layer above it")
        if "ui" in parts[1:-1] and not in_ui and mine != "shell":
            faults.append(f"{path.relative_to(root)}: logic includes the form {target}")

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
