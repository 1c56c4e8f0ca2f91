#!/usr/bin/env python3
"""The layer check on small trees: what it refuses and what it lets through."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "check_layers.py"

# A house that keeps the layers: each case below adds one file (or a CMake file) to it.
SOUND = {
    "src/platform/clock.h": "#pragma once\n#include <QDateTime>\n",
    "src/platform/ui/placement.h": "#pragma once\n#include <QWidget>\n",
    "src/infobase/table.cpp": '#include "platform/clock.h"\nconst char* q = "SELECT a FROM t";\n',
    "src/core/session.h": '#pragma once\n#include "infobase/table.h"\n',
    "src/events/ui/event_status_dialog.h": '#pragma once\n#include <QDialog>\n',
    "src/cards/card_form_hooks.h": '#pragma once\n#include "events/event_status.h"\n#include "core/session.h"\n',
    "src/cards/ui/card_form.cpp": '#include "cards/ui/slot_grid.h"\n#include "platform/ui/placement.h"\n'
                                  '#include "cards/card_form_hooks.h"\n#include <QWidget>\n',
    "src/shell/ui/wiring.cpp": '#include "cards/ui/card_form.h"\n#include "events/ui/event_status_dialog.h"\n',
    "src/CMakeLists.txt": "zev_library(platform DEPS Qt6::Core UI_DEPS Qt6::PrintSupport)\n"
                          "zev_library(infobase DEPS zev_platform Qt6::Sql)\n"
                          "zev_library(core DEPS zev_infobase zev_platform)\n"
                          "zev_library(events DEPS zev_core UI_DEPS zev_platform_ui)\n"
                          "zev_library(cards DEPS zev_core zev_events\n            UI_DEPS zev_platform_ui)\n"
                          "zev_library(shell DEPS zev_cards UI_DEPS zev_cards_ui zev_events_ui)\n",
}

REFUSED = [
    ("a form includes another subsystem's form", "src/cards/ui/card_form.cpp",
     '#include "events/ui/event_status_dialog.h"\n', "of another subsystem"),
    ("a form includes the utilities' form", "src/calls/ui/agenda_form.cpp",
     '#include "utilities/ui/date_picker.h"\n', "of another subsystem"),
    ("logic includes a form", "src/cards/card_browsing.cpp", '#include "cards/ui/card_form.h"\n',
     "logic includes the form"),
    ("a subsystem includes the shell", "src/printing/report_runner.cpp", '#include "shell/menu_model.h"\n',
     "a layer above it"),
    ("the store includes a subsystem", "src/infobase/keys.cpp", '#include "utilities/texts.h"\n',
     "a layer above it"),
    ("core includes a subsystem", "src/core/save_messages.cpp", '#include "cards/card_rules.h"\n',
     "a layer above it"),
    ("SQL text in a subsystem", "src/cards/card_search.cpp", 'const char* q = "DELETE FROM contatto";\n',
     "SQL text outside the store"),
    ("SQL text in a form", "src/reflists/ui/ref_list_dialog.cpp",
     'const char* q = "UPDATE category SET x = 1";\n', "SQL text outside the store"),
    ("the SQL module outside the store", "src/calls/call_register.cpp", "#include <QSqlQuery>\n",
     "reaches SQL outside the store"),
    ("widgets in a logic file", "src/events/event_reset.cpp", "#include <QDialog>\n",
     "a logic file includes widgets"),
    ("a form library names another subsystem's forms", "src/CMakeLists.txt",
     SOUND["src/CMakeLists.txt"].replace("zev_events\n            UI_DEPS zev_platform_ui)",
                                         "zev_events\n            UI_DEPS zev_platform_ui zev_events_ui)"),
     "zev_cards depends on the forms zev_events_ui"),
    ("the store's library names a subsystem", "src/CMakeLists.txt",
     SOUND["src/CMakeLists.txt"].replace("zev_library(infobase DEPS zev_platform",
                                         "zev_library(infobase DEPS zev_utilities zev_platform"),
     "zev_infobase depends on zev_utilities, a layer above it"),
]


def run_on(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_sound_house_passes(self):
        code, out = run_on(SOUND)
        self.assertEqual((code, out), (0, ""))

    def test_each_fault_is_refused_and_named(self):
        for case, name, text, expected in REFUSED:
            with self.subTest(case):
                files = dict(SOUND)
                files[name] = text
                code, out = run_on(files)
                self.assertEqual(code, 1, out)
                self.assertIn(name, out)
                self.assertIn(expected, out)
                # Only the added fault is reported.
                self.assertEqual(len(out.splitlines()), 1, out)

    def test_a_missing_tree_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run([sys.executable, str(SCRIPT), folder], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
