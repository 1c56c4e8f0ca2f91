#!/usr/bin/env python3
"""The Debian package, made from this build and checked by Debian's own checkers, then unpacked into a
temporary root from which the installed programs run on a fresh program folder, with nothing of the source
tree or the build folder beside them."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("ZEV_BINARY_DIR", SOURCE / "build"))
APP_ID = "it.zevaria.zev"
PASSWORD = "Segreto-2027\n"


def run(*args, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    return subprocess.run(args, **kwargs)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="zev-package-"))
        made = run(sys.executable, str(SOURCE / "scripts" / "package_deb.py"), "--build-dir", str(BUILD), "--out",
                   str(cls.work / "dist"))
        if made.returncode != 0:
            raise AssertionError(f"the package was not made:\n{made.stdout}\n{made.stderr}")
        cls.deb = Path(made.stdout.strip().splitlines()[-1])
        cls.root = cls.work / "root"
        unpacked = run("dpkg", "-x", str(cls.deb), str(cls.root))
        if unpacked.returncode != 0:
            raise AssertionError(unpacked.stderr)
        # The installed programs run from a place of their own: no source tree, no build folder near them.
        cls.env = {k: v for k, v in os.environ.items() if not k.startswith("ZEV_")}
        cls.env["QT_QPA_PLATFORM"] = "offscreen"
        cls.env["HOME"] = str(cls.work / "home")
        (cls.work / "home").mkdir()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def admin(self, folder, *args, password=None):
        env = dict(self.env, ZEV_PROGRAM_FOLDER=str(folder) + "/")
        return run(str(self.root / "usr/bin/zev-admin"), *args, input=password, env=env, cwd=self.work)

    def test_files_are_where_a_desktop_finds_them(self):
        listed = run("dpkg-deb", "-c", str(self.deb)).stdout
        expected = ["./usr/bin/zev", "./usr/bin/zev-admin", f"./usr/share/applications/{APP_ID}.desktop",
                    f"./usr/share/metainfo/{APP_ID}.metainfo.xml", "./usr/share/man/man1/zev.1.gz",
                    "./usr/share/man/man1/zev-admin.1.gz", "./usr/share/bash-completion/completions/zev-admin",
                    "./usr/share/doc/zev/copyright", "./usr/share/doc/zev/changelog.gz"]
        expected += [f"./usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 32, 48, 64, 128, 256)]
        for path in expected:
            self.assertRegex(listed, rf"(?m) {re.escape(path)}$", path)
        control = run("dpkg-deb", "-f", str(self.deb), "Depends").stdout
        # Found by dpkg-shlibdeps in the programs, and the plugins they load by name.
        for dependency in ("libqt6widgets6", "libsqlite3-0", "libsodium23", "libpq5", "libqt6sql6-sqlite",
                           "libqt6sql6-psql", "qt6-qpa-plugins"):
            self.assertIn(dependency, control)

    def test_debian_checkers_accept_it(self):
        desktop = run("desktop-file-validate", str(self.root / f"usr/share/applications/{APP_ID}.desktop"))
        self.assertEqual(desktop.returncode, 0, desktop.stdout + desktop.stderr)
        self.assertEqual(desktop.stdout.strip(), "")
        metainfo = run("appstreamcli", "validate", "--no-net", "--pedantic",
                       str(self.root / f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(metainfo.returncode, 0, metainfo.stdout + metainfo.stderr)
        lint = run("lintian", "--tag-display-limit", "0", str(self.deb))
        errors = [line for line in lint.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], lint.stdout)
        for page in ("zev.1.gz", "zev-admin.1.gz"):
            rendered = run("man", "--warnings", "-l", str(self.root / "usr/share/man/man1" / page),
                           env=dict(self.env, MANWIDTH="100", MAN_KEEP_FORMATTING="0"))
            self.assertEqual(rendered.returncode, 0, rendered.stderr)
            self.assertIn("zev", rendered.stdout)

    def test_completion_offers_every_command_and_its_options(self):
        commands = re.findall(r"(?m)^  ([a-z][a-z-]*)\b", self.admin(self.work / "help", "--help").stdout.split("commands:")[1])
        script = self.root / "usr/share/bash-completion/completions/zev-admin"

        def complete(*words):
            line = " ".join(words)
            probe = (f'source "{script}"; COMP_WORDS=(zev-admin {line}); COMP_CWORD={len(words)}; '
                     f'_zev_admin; printf "%s\\n" "${{COMPREPLY[@]}}"')
            return run("bash", "-c", probe).stdout.split()

        self.assertEqual(sorted(set(complete(""))), sorted(set(commands) | {"--help"}))
        self.assertIn("--category", complete("report", "--ca"))
        self.assertNotIn("--password", complete("report", "--"))
        self.assertEqual(complete("init", "--inf"), ["--infobase"])

    def test_installed_programs_run_on_a_fresh_program_folder(self):
        folder = self.work / "prog"
        self.assertEqual(self.admin(folder, "--help").returncode, 0)
        for args, password in ((("init",), None),
                               (("create-admin", "--code", "ROSSI", "--name", "MARIO ROSSI"), PASSWORD),
                               (("seed", "--cards", "40", "--user", "ROSSI"), PASSWORD),
                               (("report", "contacts", "--out", str(self.work / "contatti.pdf"), "--user", "ROSSI"),
                                PASSWORD)):
            done = self.admin(folder, *args, password=password)
            self.assertEqual(done.returncode, 0, f"{args}: {done.stdout}{done.stderr}")
        text = run("pdftotext", "-layout", str(self.work / "contatti.pdf"), "-").stdout
        self.assertGreater(len(re.findall(r"\b[A-Z']{3,}\b", text)), 40, text[:2000])
        # The pictures and layouts came with the program itself.
        self.assertTrue(any((folder / "layouts").iterdir()))
        self.assertTrue(any((folder / "imago").iterdir()))

    def test_desktop_program_starts_from_the_package(self):
        folder = self.work / "desk"
        # A display of its own: -displayfd picks a free one and writes its number once it takes clients.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        log = open(self.work / "desk.log", "w")
        program = None
        try:
            display = ":" + server.stdout.readline().strip()
            env = dict(self.env, ZEV_PROGRAM_FOLDER=str(folder) + "/", DISPLAY=display, QT_QPA_PLATFORM="xcb")
            program = subprocess.Popen([str(self.root / "usr/bin/zev")], env=env, cwd=self.work, stdout=log,
                                       stderr=subprocess.STDOUT)
            # A first start makes the program folder with its pictures and layouts and shows the access form.
            deadline = time.monotonic() + 60
            shown = ""
            while time.monotonic() < deadline and program.poll() is None and not shown:
                shown = run("xdotool", "search", "--name", "ZEV - Zevaria", env=env).stdout.strip()
                time.sleep(0.2)
            self.assertIsNone(program.poll(), (self.work / "desk.log").read_text())
            self.assertTrue(shown, "the access form did not appear")
            self.assertTrue((folder / "MEMORY.db").exists())
            self.assertTrue(any((folder / "layouts").iterdir()))
            self.assertTrue(any((folder / "imago").iterdir()))
        finally:
            if program:
                program.kill()
                program.wait()
            server.kill()
            server.wait()
            server.stdout.close()
            log.close()

if __name__ == "__main__":
    unittest.main()
