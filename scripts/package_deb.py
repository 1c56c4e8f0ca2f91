#!/usr/bin/env python3
"""Makes the Debian package of ZEV from a configured and built build folder.

The programs, the desktop entry, the icons, the AppStream data and the manual page of zev come from
`cmake --install` (stripped); the manual page and the shell completion of zev-admin are made here from
zev-admin's own help, so that they list exactly the commands and options that the program takes. The
dependencies on libraries are the ones dpkg-shlibdeps finds in the two programs; the Qt plugins that the
programs load by name (the SQL drivers, the platform plugins) and Qt's own translations are no linked
library, so they are named here.
"""
import argparse
import datetime
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

PACKAGE = "zev"
APP_ID = "it.zevaria.zev"
MAINTAINER = "Zevaria <zev@zevaria.invalid>"
# Loaded at run time by name, so invisible to dpkg-shlibdeps: the drivers of the two stores, the platform
# plugins of the desktop, and Qt's Italian texts of its standard dialogs.
RUNTIME_PLUGINS = ["libqt6sql6-sqlite", "libqt6sql6-psql", "qt6-qpa-plugins"]
RECOMMENDS = ["qt6-translations-l10n", "fonts-dejavu-core"]
SUMMARY = "card file of contacts and events of a protocol office"
DESCRIPTION = """\
ZEV is the card file of a public body's protocol and public-relations
office. On every contact's card it records the state of ten events the
office is preparing: invited, confirmed, persons, date, note, present.
Around the card file it keeps a register of telephone calls, reference
lists of categories and classes, users with roles and rights, printed and
exported lists, barcode labels and mail lists for the mail client.
.
Several workstations share one information base in a central folder, or
on a PostgreSQL server. The package holds the desktop program zev and the
command line zev-admin, which makes, checks, copies and prints an
information base."""


def run(*args, **kwargs):
    return subprocess.run(args, check=True, text=True, capture_output=True, **kwargs).stdout


def project_version(build: Path) -> str:
    cache = (build / "CMakeCache.txt").read_text()
    m = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", cache, re.M)
    if not m:
        sys.exit(f"package: {build} is no configured build folder (no project version in CMakeCache.txt)")
    return m.group(1).strip()


def admin_help(admin: Path, *args: str) -> str:
    env = dict(os.environ)
    # The help touches no program folder; a private one keeps it so should that ever change.
    with tempfile.TemporaryDirectory() as folder:
        env["ZEV_PROGRAM_FOLDER"] = folder + "/"
        env["QT_QPA_PLATFORM"] = "offscreen"
        return subprocess.run([str(admin), *args, "--help"], check=True, text=True, capture_output=True,
                              env=env).stdout


def commands_of(main_help: str) -> list[str]:
    """The commands the main help lists, in its order: the lines of its "commands:" part that begin with two
    blanks and a word."""
    part = main_help.split("commands:", 1)[1]
    found = []
    for line in part.splitlines():
        m = re.match(r"^  ([a-z][a-z-]*)\b", line)
        if m and m.group(1) not in found:
            found.append(m.group(1))
    return found


def options_of(command_help: str) -> list[str]:
    options = []
    for o in re.findall(r"(?<![\w-])--([a-z][a-z-]*)", command_help):
        # The password is never taken on the command line: the completion does not offer it.
        if o != "password" and o not in options:
            options.append(o)
    return options + ["help"] if "help" not in options else options


def roff(text: str) -> str:
    out = []
    for line in text.splitlines():
        line = line.replace("\\", "\\\\").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line)
    return "\n".join(out)


def admin_manual(version: str, main_help: str) -> str:
    date = datetime.date.today().isoformat()
    parts = [
        f'.TH ZEV\\-ADMIN 1 "{date}" "ZEV {version}" "User Commands"',
        ".SH NAME",
        "zev\\-admin \\- make, check, copy and print a ZEV information base from the command line",
        ".SH SYNOPSIS",
        ".B zev\\-admin",
        ".I COMMAND",
        "[\\fIOPTIONS\\fR]",
        ".br",
        ".B zev\\-admin",
        ".I COMMAND",
        ".B \\-\\-help",
        ".SH DESCRIPTION",
        "What follows is zev\\-admin's own help; \\fBzev\\-admin \\fICOMMAND\\fB \\-\\-help\\fR tells the options of one command.",
        ".PP",
        ".nf",
        roff(main_help.strip()),
        ".fi",
    ]
    parts += [
        ".SH ENVIRONMENT",
        ".TP",
        ".B ZEV_PROGRAM_FOLDER",
        "The program folder of the workstation (default: \\fI~/@Brisa/\\fR).",
        ".SH SEE ALSO",
        ".BR zev (1)",
        "",
    ]
    return "\n".join(parts)


def completion(commands: dict[str, list[str]]) -> str:
    cases = "\n".join(
        f'        {name}) opts="{" ".join("--" + o for o in options)}" ;;' for name, options in commands.items())
    return f"""# bash completion for zev-admin: its commands, and the options of each
_zev_admin() {{
    local cur=${{COMP_WORDS[COMP_CWORD]}}
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "{' '.join(commands)} --help" -- "$cur"))
        return
    fi
    local opts=""
    case "${{COMP_WORDS[1]}}" in
{cases}
    esac
    # A file or folder after the options that name one (report's --from and --to are dates).
    case "${{COMP_WORDS[1]}} ${{COMP_WORDS[COMP_CWORD-1]}}" in
        *" --out"|*" --infobase"|migrate" --to"|migrate" --from"|restore" --to"|restore" --from")
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
    esac
    COMPREPLY=($(compgen -W "$opts" -- "$cur"))
}}
complete -o default -F _zev_admin zev-admin
"""


def gzip_file(source: Path, target: Path):
    # Without a name or a time in the header, as Debian's own tools compress.
    with open(source, "rb") as f, open(target, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as z:
            z.write(f.read())
    source.unlink()


def copyright_text() -> str:
    return f"""Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ZEV
Source: the office's own repository

Files: *
Copyright: {datetime.date.today().year} Zevaria
License: proprietary
 All rights reserved. Distributed to the workstations of the office that
 commissioned it.
"""


def changelog_text(version: str) -> str:
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%a, %d %b %Y %H:%M:%S +0000")
    return f"""{PACKAGE} ({version}) unstable; urgency=medium

  * Package of the desktop program and of zev-admin.

 -- {MAINTAINER}  {stamp}
"""


def shlib_depends(root: Path, binaries: list[Path]) -> str:
    with tempfile.TemporaryDirectory() as work:
        debian = Path(work) / "debian"
        debian.mkdir()
        (debian / "control").write_text(f"Source: {PACKAGE}\n\nPackage: {PACKAGE}\nArchitecture: any\n")
        out = run("dpkg-shlibdeps", "-O", *[f"-e{b}" for b in binaries], cwd=work)
    m = re.search(r"^shlibs:Depends=(.*)$", out, re.M)
    if not m:
        sys.exit("package: dpkg-shlibdeps found no dependencies")
    return m.group(1).strip()


def md5sums(root: Path) -> str:
    lines = []
    for path in sorted(p for p in root.rglob("*") if p.is_file() and "DEBIAN" not in p.relative_to(root).parts):
        lines.append(f"{hashlib.md5(path.read_bytes()).hexdigest()}  {path.relative_to(root)}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description="Make the Debian package of ZEV from a built build folder.")
    ap.add_argument("--build-dir", default="build-package", help="the configured and built build folder")
    ap.add_argument("--out", default="dist", help="the folder the .deb is written into")
    a = ap.parse_args()
    build = Path(a.build_dir).resolve()
    out = Path(a.out).resolve()
    version = project_version(build)
    arch = run("dpkg", "--print-architecture").strip()
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        root = Path(work) / "root"
        env = dict(os.environ, DESTDIR=str(root))
        subprocess.run(["cmake", "--install", str(build), "--prefix", "/usr", "--strip"], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        usr = root / "usr"
        admin = usr / "bin" / "zev-admin"
        binaries = [usr / "bin" / "zev", admin]
        for b in binaries:
            if not b.is_file():
                sys.exit(f"package: {b.name} was not installed from {build}")

        main_help = admin_help(admin)
        names = commands_of(main_help)
        helps = {n: admin_help(admin, n) for n in names}
        man1 = usr / "share" / "man" / "man1"
        man1.mkdir(parents=True, exist_ok=True)
        (man1 / "zev-admin.1").write_text(admin_manual(version, main_help))
        for page in man1.glob("*.1"):
            gzip_file(page, page.with_name(page.name + ".gz"))
        completions = usr / "share" / "bash-completion" / "completions"
        completions.mkdir(parents=True, exist_ok=True)
        (completions / "zev-admin").write_text(completion({n: options_of(h) for n, h in helps.items()}))

        doc = usr / "share" / "doc" / PACKAGE
        doc.mkdir(parents=True, exist_ok=True)
        (doc / "copyright").write_text(copyright_text())
        (doc / "changelog").write_text(changelog_text(version))
        gzip_file(doc / "changelog", doc / "changelog.gz")

        for path in root.rglob("*"):
            path.chmod(0o755 if path.is_dir() or (path.parent.name == "bin") else 0o644)

        depends = ", ".join([shlib_depends(root, binaries)] + RUNTIME_PLUGINS)
        size = sum(p.stat().st_size for p in root.rglob("*") if p.is_file()) // 1024 + 1
        control = root / "DEBIAN"
        control.mkdir(mode=0o755)
        (control / "control").write_text(
            f"Package: {PACKAGE}\nVersion: {version}\nArchitecture: {arch}\nMaintainer: {MAINTAINER}\n"
            f"Installed-Size: {size}\nDepends: {depends}\nRecommends: {', '.join(RECOMMENDS)}\n"
            f"Section: misc\nPriority: optional\nDescription: {SUMMARY}\n"
            + "".join(f" {line}\n" for line in DESCRIPTION.splitlines()))
        (control / "md5sums").write_text(md5sums(root))
        for f in control.iterdir():
            f.chmod(0o644)
        deb = out / f"{PACKAGE}_{version}_{arch}.deb"
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", str(root), str(deb)], check=True,
                       stdout=subprocess.DEVNULL)
    print(deb)


if __name__ == "__main__":
    main()
