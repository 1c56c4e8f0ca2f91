#!/usr/bin/python3
"""What a screen reader reads of the program's main windows, over the desktop's accessibility bus.

Run inside a private D-Bus session (dbus-run-session). Starts a private virtual display and the accessibility
bus, shows the access form, the card file, a print dialog, the call register and the user administration one
after another with the helper program given as the argument, and walks each through AT-SPI as a screen reader
does. Fails on every focusable control without a name, and on anything that keeps the bus or the display from
being there: never passes over them in silence.
"""
import os
import random
import selectors
import socket
import subprocess
import sys
import time

SHOWS = ["access", "cards", "print", "users", "calls"]
START_PATIENCE = 30.0


def fail(reason):
    print("FAIL: " + reason, flush=True)
    sys.exit(1)


def accepts(path):
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(path)
        return True
    except OSError:
        return False
    finally:
        probe.close()


def start_display(geometry="1920x1080", attempts=5):
    """A private virtual display, once it takes connections: (process, display name). The number is drawn at
    random far above the displays of the machine's own desktops, and another is tried when it is taken."""
    reason = ""
    for _ in range(attempts):
        number = str(random.randint(200, 5000))
        if os.path.exists("/tmp/.X%s-lock" % number) or os.path.exists("/tmp/.X11-unix/X" + number):
            continue
        try:
            xvfb = subprocess.Popen(["Xvfb", ":" + number, "-screen", "0", geometry + "x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        except OSError as e:
            fail("the virtual display could not start: %s" % e)
        path = "/tmp/.X11-unix/X" + number
        deadline = time.monotonic() + START_PATIENCE
        while xvfb.poll() is None and time.monotonic() < deadline:
            if os.path.exists(path) and accepts(path):
                return xvfb, ":" + number
            time.sleep(0.05)
        xvfb.kill()
        reason = (xvfb.stderr.read() or b"").decode(errors="replace").strip()[-300:]
    fail("the virtual display did not start: " + reason)


def start_bus(env):
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("no D-Bus session: run the test inside dbus-run-session")
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        fail("%s is missing (package at-spi2-core)" % launcher)
    bus = subprocess.Popen([launcher, "--launch-immediately"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + START_PATIENCE
    last = ""
    while time.monotonic() < deadline:
        if bus.poll() is not None:
            fail("the accessibility bus launcher ended (exit %s): %s" % (bus.returncode, bus.stderr.read().decode()))
        probe = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        if probe.returncode == 0 and "string" in probe.stdout:
            return bus
        last = probe.stderr.strip()
        time.sleep(0.1)
    bus.kill()
    fail("the accessibility bus did not answer: " + last)


class Helper:
    def __init__(self, program, env):
        self.proc = subprocess.Popen([program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=sys.stderr, text=True, bufsize=1)
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.proc.stdout, selectors.EVENT_READ)

    def line(self, patience=60.0):
        if not self.sel.select(patience):
            fail("the program said nothing for %d s" % patience)
        text = self.proc.stdout.readline()
        if not text:
            fail("the program ended (exit %s)" % self.proc.wait())
        return text.strip()

    def ask(self, command):
        if os.environ.get("ZEV_LOOK_TRACE"):
            print("> " + command, file=sys.stderr, flush=True)
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        answer = self.line()
        if answer.startswith("error"):
            fail("%s: %s" % (command, answer))
        return answer


def find_application(pyatspi, pid):
    deadline = time.monotonic() + START_PATIENCE
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    fail("the program never appeared on the accessibility bus (is QT_LINUX_ACCESSIBILITY_ALWAYS_ON honoured?)")


def walk(pyatspi, node, path, found, depth=0):
    """Every shown node below `node`: (focusable count, unnamed focusable paths)."""
    if node is None or depth > 60:
        return
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        role = node.getRoleName()
        name = (node.name or "").strip()
        here = "%s/%s[%s]" % (path, name or "?", role)
        if states.contains(pyatspi.STATE_FOCUSABLE):
            found["focusable"] += 1
            if not name:
                found["unnamed"].append(here)
        for i in range(node.childCount):
            walk(pyatspi, node.getChildAtIndex(i), here, found, depth + 1)
    except Exception as e:  # a node gone while it was read: the form changed under the walk
        found["errors"].append("%s: %s" % (path, e))


def read_windows(pyatspi, app, patience=10.0):
    """Walks the shown windows of the application, again until the tree has settled (the same count twice)."""
    deadline = time.monotonic() + patience
    previous = None
    while True:
        found = {"focusable": 0, "unnamed": [], "errors": []}
        for i in range(app.childCount):
            walk(pyatspi, app.getChildAtIndex(i), "", found)
        key = (found["focusable"], len(found["unnamed"]))
        if key == previous and found["focusable"] > 0 and not found["errors"]:
            return found
        if time.monotonic() > deadline:
            return found
        previous = key
        time.sleep(0.3)


def main():
    if len(sys.argv) != 2:
        fail("usage: screen_reader_bus.py HELPER_PROGRAM")
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    bus = start_bus(env)
    helper = None
    try:
        import pyatspi  # reads the bus's address when imported: only once the bus is there
        app_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        helper = Helper(sys.argv[1], app_env)
        if helper.line() != "ready":
            fail("the program did not start")
        app = None
        problems = []
        for show in SHOWS:
            answer = helper.ask(show)
            if answer != "shown " + show:
                fail("%s: unexpected answer %r" % (show, answer))
            if app is None:
                app = find_application(pyatspi, helper.proc.pid)
            found = read_windows(pyatspi, app)
            print("%-7s %3d focusable controls, %d without a name" % (show, found["focusable"], len(found["unnamed"])),
                  flush=True)
            if found["focusable"] == 0:
                problems.append("%s: no focusable control read through the bus" % show)
            problems += ["%s: without a name: %s" % (show, p) for p in found["unnamed"]]
            problems += ["%s: %s" % (show, e) for e in found["errors"]]
            if show in ("print", "users"):
                helper.ask("close")
        helper.ask("quit")
        if problems:
            fail("\n".join(problems))
        print("PASS: every focusable control has a name", flush=True)
    finally:
        if helper and helper.proc.poll() is None:
            helper.proc.kill()
        bus.terminate()
        xvfb.terminate()


if __name__ == "__main__":
    main()
