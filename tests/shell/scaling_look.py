#!/usr/bin/python3
"""Pictures of the program's windows at the sizes its users run it: 150 % and 200 % on a 1920x1080 screen, 100 % on
1024x768. Not a test: it saves the screen of every window it can open into OUT_FOLDER (never into the repository)
and lists the controls squeezed below the size they need, for a person to look at.

    scaling_look.py HELPER_PROGRAM OUT_FOLDER
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from screen_reader_bus import Helper, fail, start_display  # noqa: E402

CONFIGS = [("1920x1080", "1.5"), ("1920x1080", "2"), ("1024x768", "1")]


def look(program, out, geometry, scale):
    xvfb, display = start_display(geometry)
    tag = "%s-at-%s" % (geometry, scale.replace(".", "_"))
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale)
    helper = Helper(program, env)
    report = []
    try:
        if helper.line() != "ready":
            fail("the program did not start")

        def shoot(name):
            path = os.path.join(out, "%s-%s.png" % (tag, name))
            helper.ask("shot " + path)
            clipped = helper.ask("clipped")[len("clipped"):].split()
            report.append("%s %s: %s" % (tag, name, " ".join(clipped) if clipped else "nothing clipped"))

        helper.ask("access")
        shoot("access")
        for context in ("cards", "calls"):
            helper.ask(context)
            shoot(context)
            for command in helper.ask("commands").split()[1:]:
                if command.startswith("manager_") or command in ("cut", "copy", "paste"):
                    continue
                answer = helper.ask("command " + command)
                if answer.startswith("shown"):
                    shoot("%s-%s" % (context, command))
                    helper.ask("close")
        helper.ask("users")
        shoot("users")
        helper.ask("close")
        helper.ask("quit")
    finally:
        if helper.proc.poll() is None:
            helper.proc.kill()
        xvfb.terminate()
    return report


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for geometry, scale in CONFIGS:
        for line in look(program, out, geometry, scale):
            print(line, flush=True)


if __name__ == "__main__":
    main()
