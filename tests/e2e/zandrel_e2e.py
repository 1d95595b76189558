#!/usr/bin/env python3
"""End-to-end scenarios for the installed Zandrel program in a real X server.

Each scenario installs the built program into a temporary prefix with its own
HOME and XDG folders, starts a private Xvfb, drives the program only from
outside (xdotool keys and clicks, xclip, signals) and reads the results only from
outside (the clipboard after Edit > Copy, log.dat, files on disk, the settings
store, the window list).

    zandrel_e2e.py --build-dir build [--display :99] [--shots DIR] SCENARIO...

SCENARIO is one of the names in SCENARIOS, or "all". --display uses a running X
server (for example one watched through x11vnc) instead of a private Xvfb;
--shots saves a screenshot after every step. On failure the screenshot, the
program's output, log.dat and the settings store are saved under
<cwd>/e2e-failures/ and the folder is printed.
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = ["Xvfb", "xdotool", "xclip", "xwininfo", "xmessage", "import", "xdg-mime", "xdg-open"]
SKIP = 77

# Places of controls, in twips inside their window's client area (see the forms'
# constructors). One pixel is 15 twips.
MAIN_CLIENT_HEIGHT = 4695   # the main window's client area, below its menu bar
TABS_TOP = 45               # the tab control inside the client area
MAIN = {  # relative to the tab control: (left, top, width, height)
    "text_tab": (150, 0, 1200, 300),
    "file_tab": (1400, 0, 1200, 300),
    "txtText": (150, 390, 6915, 3480),
    "txtKey": (585, 4170, 630, 285),
    "cmdCrypt": (2820, 4125, 2145, 360),
    "cmdDecrypt": (4965, 4125, 2145, 360),
}
FILE_FRAME = (195, 435)  # the File tab's frame, relative to the tab control
FILE = {  # relative to that frame
    "txtInput": (75, 555, 5985, 255),
    "txtOutput": (75, 1110, 5985, 255),
    "txtFKey": (1140, 1605, 1950, 255),
}
OPS_FRAME = (75, 90)
OPS = {  # relative to the Options frame
    "chkPass": (105, 855, 1200, 285),
    "chkLog": (90, 1770, 1200, 285),
    "cmdOK": (3645, 210, 1260, 345),
}
INPUT = {  # the password dialog's client area
    "txtInput": (75, 450, 2835, 285),
    "txtInput2": (60, 1350, 2835, 285),
    "cmdOK": (3000, 450, 1260, 270),
}
MENU_ITEMS = {  # menu: (position in the menu bar, items in order)
    "File": (0, ["Import Text From File", "Export Text To File", "Save Log", "Exit "]),
    "Edit": (1, ["Copy Text To Clipboard", "Clear Text Data", "Paste"]),
    "View": (2, ["Text Zandrel", "File Zandrel", "Options"]),
}


def px(twips):
    return (twips + 7) // 15


def centre(place, origin=(0, 0)):
    left, top, width, height = place
    return origin[0] + px(left) + px(width) // 2, origin[1] + px(top) + px(height) // 2


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=10.0, interval=0.05):
    """Polls condition() until it returns something true; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


# Errors about windows that went away meanwhile are expected; Xlib's default handler
# would end the whole test process.
_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


class X11:
    """The few Xlib calls that no command-line tool offers: a window manager's close
    request, the clipboard's owner and a ping that the program answers in turn."""

    CLIENT_MESSAGE = 33
    # Qt answers a ping to the root window with this mask, other clients with the other.
    ANSWER_MASKS = (1 << 17) | (1 << 19)  # StructureNotify, SubstructureNotify

    def __init__(self, display):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        for name, res, args in [
                ("XOpenDisplay", ctypes.c_void_p, [ctypes.c_char_p]),
                ("XInternAtom", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
                ("XSendEvent", ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                              ctypes.c_void_p]),
                ("XGetSelectionOwner", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong]),
                ("XDefaultRootWindow", ctypes.c_ulong, [ctypes.c_void_p]),
                ("XSelectInput", ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]),
                ("XPending", ctypes.c_int, [ctypes.c_void_p]),
                ("XNextEvent", ctypes.c_int, [ctypes.c_void_p, ctypes.c_void_p]),
                ("XSync", ctypes.c_int, [ctypes.c_void_p, ctypes.c_int]),
                ("XFlush", ctypes.c_int, [ctypes.c_void_p]),
                ("XCloseDisplay", ctypes.c_int, [ctypes.c_void_p])]:
            getattr(lib, name).restype = res
            getattr(lib, name).argtypes = args
        lib.XSetErrorHandler(_X_ERROR_HANDLER)
        self.lib = lib
        self.display = display
        self.token = 1000

    def _open(self):
        dpy = self.lib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure("cannot open display " + self.display)
        return dpy

    def _message(self, dpy, window, kind, *data):
        ev = XEvent()
        ev.xclient.type = self.CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = self.lib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = self.lib.XInternAtom(dpy, kind, 0)
        for i, v in enumerate(data):
            ev.xclient.l[i + 1] = v
        self.lib.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))

    def selection_owner(self, name=b"CLIPBOARD"):
        """The window that owns a selection, or 0."""
        dpy = self._open()
        try:
            return self.lib.XGetSelectionOwner(dpy, self.lib.XInternAtom(dpy, name, 0))
        finally:
            self.lib.XCloseDisplay(dpy)

    def close_window(self, window):
        """Sends WM_DELETE_WINDOW, as the close button of a window manager does."""
        dpy = self._open()
        try:
            self._message(dpy, window, b"WM_DELETE_WINDOW", 0)
            self.lib.XFlush(dpy)
        finally:
            self.lib.XCloseDisplay(dpy)

    def ping(self, window, timeout=10.0):
        """Sends _NET_WM_PING and waits for the answer. The program answers once it has
        handled every event that reached it before, so input sent earlier (a click
        that closes a menu and releases its grab) has been dealt with."""
        self.token += 1
        dpy = self._open()
        try:
            root = self.lib.XDefaultRootWindow(dpy)
            self.lib.XSelectInput(dpy, root, self.ANSWER_MASKS)
            ping = self.lib.XInternAtom(dpy, b"_NET_WM_PING", 0)
            self._message(dpy, window, b"_NET_WM_PING", self.token, window)
            self.lib.XSync(dpy, 0)
            end = time.monotonic() + timeout
            ev = XEvent()
            while time.monotonic() < end:
                while self.lib.XPending(dpy):
                    self.lib.XNextEvent(dpy, ctypes.byref(ev))
                    if (ev.type == self.CLIENT_MESSAGE and ev.xclient.l[0] == ping
                            and ev.xclient.l[1] == self.token):
                        return True
                time.sleep(0.01)
            return False
        finally:
            self.lib.XCloseDisplay(dpy)


class Session:
    """One scenario's world: an installation, a home, an X server and the programs started."""

    def __init__(self, name, args):
        self.name = name
        self.args = args
        self.build = os.path.abspath(args.build_dir)
        self.tmp = tempfile.mkdtemp(prefix="zandrel-e2e-%s-" % name)
        self.home = os.path.join(self.tmp, "home")
        self.prefix = os.path.join(self.tmp, "opt", "zandrel")
        self.work = os.path.join(self.tmp, "work")
        self.config = os.path.join(self.home, ".config")
        self.data = os.path.join(self.home, ".local", "share")
        self.store = os.path.join(self.config, "Zandrel", "Zandrel.conf")
        self.log_dat = os.path.join(self.prefix, "log.dat")
        runtime = os.path.join(self.tmp, "runtime")
        for d in (self.home, self.work, self.config, self.data, runtime):
            os.makedirs(d, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("XDG_", "QT_", "LC_", "LANG", "DESKTOP", "DBUS", "WAYLAND"))}
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=self.data,
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", QT_QPA_PLATFORM="xcb",
                        # Nothing may reach a real session: no D-Bus, no accessibility bus.
                        DBUS_SESSION_BUS_ADDRESS="disabled:", NO_AT_BRIDGE="1",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="0")
        self.xvfb = None
        self.procs = []        # (name, Popen, output file)
        self.helpers = []      # background helpers such as xclip
        self.xclip_owner = None  # the window of the xclip that last took the clipboard
        self.step_no = 0
        self.failures = []
        self.shot_dir = args.shots
        self.display = args.display or self.start_xvfb()
        self.env["DISPLAY"] = self.display
        self.x11 = X11(self.display)

    # ---- set-up and tear-down -------------------------------------------------

    def start_xvfb(self):
        r, w = os.pipe()
        log = open(os.path.join(self.tmp, "xvfb.log"), "w")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(w,), stdout=log, stderr=log)
        os.close(w)
        number = b""
        end = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > end or self.xvfb.poll() is not None:
                raise Failure("Xvfb did not start (see %s/xvfb.log)" % self.tmp)
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        return ":" + number.decode().strip()

    def install(self):
        out = subprocess.run([os.path.join(SOURCE_DIR, "scripts", "install.sh"), "--prefix", self.prefix,
                              "--build-dir", self.build], env=self.env, capture_output=True, text=True,
                             timeout=120)
        if out.returncode != 0:
            raise Failure("install.sh failed:\n" + out.stdout + out.stderr)

    def set_store(self, **values):
        """Adds or replaces lines in the store's [Settings] section, as a person editing it would."""
        with open(self.store, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for key, value in values.items():
            lines = [l for l in lines if not l.startswith(key + "=")]
            lines.insert(lines.index("[Settings]") + 1, "%s=%s" % (key, value))
        with open(self.store, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def read_store(self):
        values = {}
        with open(self.store, encoding="utf-8") as f:
            for line in f:
                if "=" in line:
                    key, value = line.rstrip("\n").split("=", 1)
                    values[key.strip()] = value.strip().strip('"')
        return values

    def teardown(self, failed):
        if failed:
            self.save_evidence()
        for _, p, out in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait(5)
            out.close()
        for p in self.helpers:
            if p.poll() is None:
                p.kill()
                p.wait(5)
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(5)
        if not self.args.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)
        else:
            print("kept", self.tmp)

    def save_evidence(self):
        dest = os.path.join(os.getcwd(), "e2e-failures",
                            "%s-%s-%d" % (self.name, time.strftime("%Y%m%d-%H%M%S"), os.getpid()))
        os.makedirs(dest, exist_ok=True)
        try:
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(dest, "screen.png")], env=self.env, timeout=20,
                           capture_output=True)
        except Exception as e:  # the X server itself may be gone
            print("no screenshot:", e)
        for label, _, out in self.procs:
            out.flush()
            shutil.copy(out.name, os.path.join(dest, label + ".out"))
        for path in (self.log_dat, self.store):
            if os.path.exists(path):
                shutil.copy(path, dest)
        with open(os.path.join(dest, "windows.txt"), "w") as f:
            subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, stdout=f, stderr=f, timeout=10)
        print("FAILURE EVIDENCE:", dest)

    # ---- programs and windows -------------------------------------------------

    def start(self, *args, label="zandrel", extra_env=None, program=None):
        out = open(os.path.join(self.tmp, "%s-%d.out" % (label, len(self.procs))), "w+")
        env = dict(self.env)
        env.update(extra_env or {})
        p = subprocess.Popen([program or os.path.join(self.prefix, "zandrel"), *args], env=env,
                             stdout=out, stderr=subprocess.STDOUT, cwd=self.work)
        self.procs.append(("%s-%d" % (label, len(self.procs)), p, out))
        return p

    def adopt(self, pid, label):
        """Follows a program started by someone else (xdg-open): its output stays theirs."""
        out = open(os.path.join(self.tmp, "%s.out" % label), "w+")
        out.write("(started by another program; its output is not captured)\n")

        class Foreign:
            def __init__(self, pid):
                self.pid = pid

            def poll(self):
                try:
                    os.kill(self.pid, 0)
                except ProcessLookupError:
                    return 0
                with open("/proc/%d/stat" % self.pid) as f:
                    return 0 if f.read().split(")")[-1].split()[0] == "Z" else None

            def kill(self):
                os.kill(self.pid, signal.SIGKILL)

            def wait(self, timeout):
                wait_for("process %d to end" % self.pid, lambda: self.poll() is not None, timeout)

        p = Foreign(pid)
        self.procs.append((label, p, out))
        return p

    def xdo(self, *args, check=True):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                             text=True, timeout=20)
        if check and out.returncode != 0:
            # A window that went away mid-step most often means its program died.
            self.died()
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), out.stderr.strip()))
        return out.stdout

    def windows(self, title, pid=None):
        """Visible windows whose whole title is `title`, optionally of one process."""
        out = self.xdo("search", "--onlyvisible", "--name", "^%s$" % re.escape(title), check=False)
        found = [int(w) for w in out.split()]
        if pid is not None:
            found = [w for w in found if self.xdo("getwindowpid", w, check=False).strip() == str(pid)]
        return found

    def window(self, title, proc, timeout=15, exclude=()):
        def look():
            if proc.poll() is not None:
                raise Failure("the program ended (status %s) while waiting for the window '%s'"
                              % (proc.poll(), title))
            found = [w for w in self.windows(title, proc.pid) if w not in exclude]
            return found[0] if found else None
        return wait_for("the window '%s'" % title, look, timeout)

    def geometry(self, window):
        out = self.xdo("getwindowgeometry", "--shell", window)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def gone(self, window):
        return window not in [int(w) for w in self.xdo("search", "--onlyvisible", "--name", ".*",
                                                        check=False).split()]

    def died(self):
        """Fails when a started program was killed by a signal."""
        for label, p, _ in self.procs:
            status = p.poll()
            if status is not None and status < 0:
                raise Failure("%s was killed by signal %d" % (label, -status))

    def sync(self, window, timeout=10.0):
        """Waits until the program has handled all input sent so far. Without this a
        click could reach a menu that is about to close, which would swallow it."""
        end = time.monotonic() + timeout
        while not self.x11.ping(window, 0.5):
            self.died()
            if time.monotonic() > end:
                raise Failure("the window %d does not answer for %.0f s (frozen?)" % (window, timeout))

    def click(self, window, x, y):
        self.sync(window)
        self.xdo("mousemove", "--window", window, x, y, "click", 1)

    def focus(self, window):
        self.sync(window)
        self.xdo("windowfocus", "--sync", window)

    def key(self, window, *keys):
        self.focus(window)
        self.xdo("key", "--clearmodifiers", *keys)

    def type(self, window, text):
        self.focus(window)
        self.xdo("type", "--delay", "4", "--clearmodifiers", "--", text)

    def close(self, window):
        self.x11.close_window(window)

    def attempt(self, what, action):
        """Runs one step that may fail without ending the scenario; returns its result or None."""
        try:
            return action()
        except Failure as e:
            self.expect(False, "%s: %s" % (what, e))
            return None

    def expect(self, condition, message):
        """A check that lets the scenario go on; the scenario fails at its end."""
        if not condition:
            print("  CHECK FAILED:", message, flush=True)
            self.failures.append(message)

    def step(self, what):
        self.step_no += 1
        if self.shot_dir:
            os.makedirs(self.shot_dir, exist_ok=True)
            path = os.path.join(self.shot_dir, "%s-%02d-%s.png" % (
                self.name, self.step_no, re.sub(r"\W+", "_", what)))
            subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20)
        print("  step %d: %s" % (self.step_no, what), flush=True)

    def pixel(self, x, y):
        out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                              "txt:-"], env=self.env, capture_output=True, text=True, timeout=20)
        m = re.search(r"\((\d+),(\d+),(\d+)", out.stdout)
        if not m:
            raise Failure("cannot read the screen: " + out.stderr)
        return tuple(int(v) for v in m.groups())

    def ended(self, proc, timeout=10):
        wait_for("the program to end", lambda: proc.poll() is not None, timeout)

    # ---- the clipboard --------------------------------------------------------

    def set_clipboard(self, data):
        """Owns the clipboard with `data` (bytes) until another program takes it."""
        p = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"],
                             env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        p.stdin.write(data)
        p.stdin.close()
        self.helpers.append(p)
        wait_for("xclip to own the clipboard", lambda: self.clipboard() == data, 10)
        self.xclip_owner = self.x11.selection_owner()
        return p

    def empty_clipboard(self):
        """Leaves the clipboard without an owner, as on a fresh display."""
        p = self.set_clipboard(b"about to go")
        p.kill()
        p.wait(5)
        wait_for("the clipboard to be empty", lambda: self.clipboard() is None, 10)

    def clipboard(self):
        """The clipboard's text, or None when nobody owns it (or its owner does not answer)."""
        try:
            out = subprocess.run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"],
                                 env=self.env, capture_output=True, timeout=3)
        except subprocess.TimeoutExpired:
            return None
        return out.stdout if out.returncode == 0 else None


# ---- the main window ----------------------------------------------------------

class Main:
    """The main window of one running program, driven at the controls' places."""

    def __init__(self, s, proc, timeout=30):
        self.s = s
        self.proc = proc
        self.win = s.window("Zandrel", proc, timeout)
        _, _, width, height = wait_for("the main window's full size",
                                       lambda: self.full_size(), 10)
        self.menu_height = height - px(MAIN_CLIENT_HEIGHT)
        self.width = width

    def full_size(self):
        g = self.s.geometry(self.win)
        return g if g[3] > px(MAIN_CLIENT_HEIGHT) else None

    def at(self, name):
        """Window coordinates of a control's centre."""
        tabs = (0, self.menu_height + px(TABS_TOP))
        if name in MAIN:
            return centre(MAIN[name], tabs)
        if name in FILE:
            return centre(FILE[name], (tabs[0] + px(FILE_FRAME[0]), tabs[1] + px(FILE_FRAME[1])))
        raise KeyError(name)

    def click(self, name):
        self.s.click(self.win, *self.at(name))

    def menu(self, menu, item):
        """Opens a menu with the mouse and picks the item with the keyboard."""
        index, items = MENU_ITEMS[menu]
        # Menu titles sit side by side from the left; find the one wanted by stepping
        # right from the first, which the mouse can always hit. A menu opened by the
        # mouse has no item active; one reached by the keyboard has its first active.
        self.s.focus(self.win)
        self.s.click(self.win, 12, self.menu_height // 2)
        self.s.sync(self.win)
        downs = items.index(item) + (0 if index else 1)
        self.s.xdo("key", *(["Right"] * index + ["Down"] * downs + ["Return"]))

    def fill(self, name, text):
        """Replaces a one-line box's text by typing."""
        self.click(name)
        self.s.key(self.win, "ctrl+a")
        self.s.type(self.win, text)

    def copy_text(self, timeout=10):
        """The text box's text, read from the clipboard after Edit > Copy."""
        x11 = self.s.x11
        before = x11.selection_owner()
        if before and before != self.s.xclip_owner:
            # The program owns the clipboard from an earlier Copy. Give it to xclip so
            # that the next Copy shows as a change of owner. (While xclip holds text
            # for a paste, it is left alone: the paste may not have been served yet.)
            self.s.set_clipboard(b"e2e-sentinel")
            before = self.s.xclip_owner
        self.menu("Edit", "Copy Text To Clipboard")

        def copied():
            self.alive()
            owner = x11.selection_owner()
            if not owner or owner == before:
                return None
            c = self.s.clipboard()
            return (c,) if c is not None else None
        return wait_for("Edit > Copy to fill the clipboard", copied, timeout)[0]

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure("the program ended unexpectedly (status %s)" % self.proc.poll())

    def close(self, timeout=10):
        self.s.close(self.win)
        self.s.ended(self.proc, timeout)

    def message_boxes(self):
        """The program's message boxes showing now (they carry the main window's title)."""
        return [w for w in self.s.windows("Zandrel", self.proc.pid) if w != self.win]

    def message_box(self, timeout=5):
        """The program's message box (titled like the main window), once it shows."""
        return self.s.window("Zandrel", self.proc, timeout, exclude=(self.win,))

    def repaints(self):
        """Covers part of the window with another program's window, takes it away again
        and waits for the window to paint the uncovered part itself."""
        x, y, _, _ = self.s.geometry(self.win)
        bx, by = self.at("cmdCrypt")
        before = self.s.pixel(x + bx, y + by)
        cover = subprocess.Popen(["xmessage", "-geometry", "60x30+%d+%d" % (x + bx - 30, y + by - 15),
                                  "-bg", "#ff00ff", "-fg", "#ff00ff", "-"],
                                 env=self.s.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.s.helpers.append(cover)
        cover.stdin.close()
        try:
            wait_for("the covering window", lambda: self.s.pixel(x + bx, y + by) == (255, 0, 255), 10)
        finally:
            cover.kill()
            cover.wait(5)
        wait_for("the main window to repaint the part that was covered",
                 lambda: self.s.pixel(x + bx, y + by) == before, 5)


# ---- the scenarios ------------------------------------------------------------

def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def log_dat(s):
    return read(s.log_dat).decode("latin-1") if os.path.exists(s.log_dat) else ""


def check(condition, message):
    if not condition:
        raise Failure(message)


def scenario_start_close(s):
    s.install()
    s.set_store(Log="1")
    p = s.start()
    m = Main(s, p)
    s.step("main window shown")
    m.close()
    s.step("closed through the window manager's close request")
    log = log_dat(s)
    check("Zandrel Started Successfully - Waiting For Input" in log, "log.dat lacks the start entry:\n" + log)
    check("Zandrel Terminated Successfully" in log, "log.dat lacks the closing entry:\n" + log)
    check(log.index("Started Successfully") < log.index("Terminated Successfully"), "entries out of order")


def shift(data, key):
    """The text tab's shift: each code plus the key, rounded half to even."""
    return bytes(round(b + key) for b in data)


def de_locale(s):
    """Environment for a comma-decimal locale, made with localedef when not installed."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "de_DE.utf8" in listed:
        return {"LC_ALL": "de_DE.UTF-8"}
    locpath = os.path.join(os.path.abspath(s.args.build_dir), "tests", "e2e", "locale")
    if not os.path.isdir(os.path.join(locpath, "de_DE.UTF-8")):
        os.makedirs(locpath, exist_ok=True)
        tmp = tempfile.mkdtemp(dir=locpath)
        out = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(tmp, "de_DE.UTF-8")],
                             capture_output=True, text=True)
        if out.returncode not in (0, 1):  # 1: warnings only
            raise Failure("localedef failed (is the locales package installed?): " + out.stderr)
        try:
            os.rename(os.path.join(tmp, "de_DE.UTF-8"), os.path.join(locpath, "de_DE.UTF-8"))
        except OSError:
            pass  # another scenario made it at the same time
        shutil.rmtree(tmp, ignore_errors=True)
    return {"LC_ALL": "de_DE.UTF-8", "LOCPATH": locpath}


def scenario_text(s):
    s.install()
    locale_env = de_locale(s)
    probe = subprocess.run(["printf", "%.1f", "1.5"], env=dict(s.env, **locale_env),
                           capture_output=True, text=True)
    check(probe.stdout == "1,5", "the de_DE locale is not in effect (printf gives %r)" % probe.stdout)
    p = s.start(extra_env=locale_env)
    m = Main(s, p)

    # A lone LF, and a backspace and a tab of which the key turns one into a lone LF
    # in the encrypted text (the backspace with 1.7, the tab with a key misread as 1).
    plain = b"Zandrel\nzwei\x08drei\tvier"
    key_text, key = "1.7", 1.7
    s.set_clipboard(plain)
    m.click("txtText")
    s.key(m.win, "ctrl+v")
    s.step("pasted with Ctrl+V")
    # Each check goes on from what the box really holds, so that one fault does not
    # hide the next.
    got = m.copy_text()
    s.expect(got == plain, "Ctrl+V pasted %r, expected %r" % (got, plain))
    plain = got

    m.fill("txtKey", key_text)
    m.click("cmdCrypt")
    s.step("Crypt with key " + key_text)
    crypted = shift(plain, key)
    got = m.copy_text()
    s.expect(got == crypted, "Crypt with key %s under de_DE gave %r, expected %r" % (key_text, got, crypted))
    crypted = got

    m.click("txtText")
    s.key(m.win, "ctrl+End", "x")
    s.step("typed a character")
    got = m.copy_text()
    s.expect(got == crypted + b"x", "typing a character at the end turned %r into %r" % (crypted, got))
    s.key(m.win, "BackSpace")
    s.step("deleted it again")
    got = m.copy_text()
    s.expect(got == crypted, "typing and deleting a character turned %r into %r" % (crypted, got))

    m.click("cmdDecrypt")
    s.step("Decrypt")
    got = m.copy_text()
    s.expect(got == plain, "Decrypt gave %r, expected %r" % (got, plain))

    # Ctrl+V with nothing in the clipboard pastes nothing and the program goes on.
    s.empty_clipboard()
    m.click("txtText")
    s.key(m.win, "ctrl+End", "ctrl+v")
    s.step("Ctrl+V with an empty clipboard")
    s.key(m.win, "ctrl+End", "q")
    got = m.copy_text()
    s.expect(got == plain + b"q", "after Ctrl+V with an empty clipboard the text is %r" % got)
    m.close()


def scenario_file(s):
    s.install()
    s.set_store(Log="1")
    password = "e2e-Passwort"
    source = os.path.join(s.work, "source.bin")
    with open(source, "wb") as f:
        f.write(os.urandom(3 * 1024 * 1024 + 17))
    pwfile = os.path.join(s.work, "pw")
    with open(pwfile, "w") as f:
        f.write(password + "\n")
    reference = os.path.join(s.work, "reference.bin")
    out = subprocess.run([os.path.join(s.prefix, "zandrel-cli"), "crypt", source, reference,
                          "--password-file", pwfile], env=s.env, capture_output=True, text=True, timeout=60)
    check(out.returncode == 0, "zandrel-cli crypt failed: " + out.stdout + out.stderr)

    p = s.start()
    m = Main(s, p)
    m.menu("View", "File Zandrel")
    output = os.path.join(s.work, "gui.bin")
    m.fill("txtInput", source)
    m.fill("txtOutput", output)
    m.fill("txtFKey", password)
    m.click("cmdCrypt")
    s.step("Crypt a file")
    size = os.path.getsize(source)
    wait_for("the output file", lambda: os.path.exists(output) and os.path.getsize(output) == size, 30)
    check(read(output) == read(reference), "the window's output differs from zandrel-cli crypt")

    # A FIFO as input: refused with a message at once, and the window stays alive.
    fifo = os.path.join(s.work, "pipe")
    os.mkfifo(fifo)
    m.fill("txtInput", fifo)
    m.fill("txtOutput", os.path.join(s.work, "from-pipe.bin"))
    m.click("cmdCrypt")
    s.step("Crypt with a FIFO as input")
    box = s.attempt("a message within 5 s for a FIFO as input", lambda: m.message_box(timeout=5))
    s.attempt("the window repaints", m.repaints)
    if box:
        s.key(box, "Return")
        wait_for("the message box to close", lambda: s.gone(box), 5)
        s.expect(not os.path.exists(os.path.join(s.work, "from-pipe.bin")), "an output was made from the FIFO")
        m.close()
    else:
        p.kill()  # frozen: nothing else would end it

    # SIGTERM in the middle of a long run: the output folder is left as it was.
    p = s.start()
    m = Main(s, p)
    m.menu("View", "File Zandrel")
    big = os.path.join(s.work, "big.bin")
    with open(big, "wb") as f:
        f.truncate(8 << 30)  # sparse: long to read, nothing on disk
    outdir = os.path.join(s.work, "out")
    os.mkdir(outdir)
    older = os.path.join(outdir, "big.zdl")
    with open(older, "wb") as f:
        f.write(b"an older output")
    before = sorted(os.listdir(outdir))
    m.fill("txtInput", big)
    m.fill("txtOutput", older)
    m.fill("txtFKey", password)
    m.click("cmdCrypt")

    def reading():
        m.alive()
        if m.message_boxes():
            raise Failure("a message box came up instead of the run")
        fds = os.path.join("/proc", str(p.pid), "fd")
        for fd in os.listdir(fds):
            try:
                if os.readlink(os.path.join(fds, fd)) == big:
                    return True
            except OSError:
                pass
        return False
    wait_for("the run to start", reading, 10, 0.01)
    s.step("long run going")
    os.kill(p.pid, signal.SIGTERM)
    s.ended(p, 15)
    s.step("ended by SIGTERM")
    s.expect(sorted(os.listdir(outdir)) == before,
             "SIGTERM left %s instead of %s" % (sorted(os.listdir(outdir)), before))
    s.expect(read(older) == b"an older output", "SIGTERM changed the older output")
    log = log_dat(s)
    s.expect("OPERATION: Crypting" in log and log.rstrip().endswith("Zandrel Terminated Successfully"),
          "log.dat after SIGTERM lacks the run or the closing entry:\n" + log[-600:])


def scenario_lock(s):
    s.install()
    password = "Geheim-e2e-42"
    p = s.start()
    m = Main(s, p)
    m.menu("View", "Options")
    ops = s.window("Zandrel - Options", p)
    s.step("Options shown")

    def in_ops(name):
        x, y = centre(OPS[name], (px(OPS_FRAME[0]), px(OPS_FRAME[1])))
        return (x - px(OPS[name][2]) // 2 + 10, y) if name.startswith("chk") else (x, y)
    s.click(ops, *in_ops("chkPass"))
    s.click(ops, *in_ops("chkLog"))
    s.click(ops, *in_ops("cmdOK"))
    ask = s.window("Password", p)
    s.step("asked for the new password")
    # As a user would: the new password, Tab, the same again, Enter.
    s.type(ask, password)
    s.key(ask, "Tab")
    s.type(ask, password)
    s.key(ask, "Return")
    done = wait_for("the password dialog to close or a message",
                    lambda: "closed" if s.gone(ask) else m.message_boxes(), 10)
    if done != "closed":
        s.expect(False, "a message box came up after typing the password, Tab, the password, Enter "
                        "(the second box never got the typing?)")
        s.key(done[0], "Return")
        wait_for("the message box to close", lambda: s.gone(done[0]), 5)
        # Go on by clicking into the confirmation box instead.
        s.click(ask, *centre(INPUT["txtInput2"]))
        s.key(ask, "ctrl+a")
        s.type(ask, password)
        s.click(ask, *centre(INPUT["cmdOK"]))
        wait_for("the password dialog to close", lambda: s.gone(ask), 10)
    s.expect(not m.message_boxes(), "a message box came up after setting the password")
    access = s.read_store().get("Access", "")
    check(access.startswith("$argon2id$"), "the store holds no password hash: %r" % access)
    m.close()
    s.step("closed after setting the password")

    p = s.start()
    prompt = s.window("Password Protected", p)
    s.step("start-up prompt")
    check(not s.windows("Zandrel", p.pid), "the main window showed before the password")
    s.type(prompt, "wrong-one")
    s.key(prompt, "Return")
    box = s.window("Zandrel", p, 5)
    check(s.geometry(box)[3] < px(MAIN_CLIENT_HEIGHT), "the main window showed after a wrong password")
    s.step("wrong password refused")
    s.key(box, "Return")
    wait_for("the message box to close", lambda: s.gone(box), 5)
    check(not s.gone(prompt), "the prompt went away after a wrong password")
    check(not s.windows("Zandrel", p.pid), "the main window showed after a wrong password")
    s.key(prompt, "ctrl+a")
    s.type(prompt, password)
    s.key(prompt, "Return")
    m = Main(s, p)
    s.step("main window after the right password")
    m.close()
    log = log_dat(s)
    order = ["Zandrel Started Successfully", "Options Set (", "Password Set", "Zandrel Terminated Successfully",
             "Zandrel Started Successfully", "Access Denied!",
             "Access Granted, User Authenticated, Loading Zandrel", "Zandrel Terminated Successfully"]
    at = 0
    for entry in order:
        found = log.find(entry, at)
        check(found >= 0, "log.dat lacks %r after position %d:\n%s" % (entry, at, log))
        at = found + len(entry)


def scenario_first_run(s):
    s.install()
    handoff = os.path.join(s.config, "Zandrel", "ZandrelTemp.dat")
    check(os.path.exists(handoff), "install.sh left no hand-off file")
    p = s.start()
    m = Main(s, p, timeout=30)
    s.step("first start")
    entry = os.path.join(s.data, "applications", "zandrel.desktop")
    check(os.path.exists(entry), "no desktop entry after the first start")
    check(not os.path.exists(handoff), "the hand-off file is still there")
    store = s.read_store()
    check(store.get("First") == "No" and store.get("Path") == s.prefix, "store after the first start: %r" % store)
    m.close()

    note = os.path.join(s.work, "Notiz.zdl")
    with open(note, "wb") as f:
        f.write(b"Hallo aus einer Datei\r\nZweite Zeile\r\n")
    mime = subprocess.run(["xdg-mime", "query", "filetype", note], env=s.env, capture_output=True,
                          text=True, timeout=30)
    check(mime.stdout.strip().split(";")[0] == "application/x-zandrel",
          "xdg-mime names %r for a .zdl file" % (mime.stdout.strip() + mime.stderr.strip()))
    opener = s.start(note, label="xdg-open", program=shutil.which("xdg-open"))

    def opened():
        for w in s.windows("Zandrel"):
            pid = s.xdo("getwindowpid", w, check=False).strip()
            if pid.isdigit() and pid != str(p.pid):
                return int(pid)
        if opener.poll() not in (None, 0):
            raise Failure("xdg-open failed with status %s" % opener.poll())
        return None
    pid = wait_for("the program opened through its desktop entry", opened, 20)
    q = s.adopt(pid, "zandrel-opened")
    m = Main(s, q)
    s.step("opened through the desktop entry")
    got = m.copy_text()
    check(got == b"Hallo aus einer Datei\r\nZweite Zeile", "the opened file's text is %r" % got)
    m.close()


SCENARIOS = {
    "start_close": scenario_start_close,
    "text": scenario_text,
    "file": scenario_file,
    "lock": scenario_lock,
    "first_run": scenario_first_run,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--display", help="use this X server instead of a private Xvfb")
    parser.add_argument("--shots", help="save a screenshot after every step into this folder")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("scenarios", nargs="+", choices=list(SCENARIOS) + ["all"])
    args = parser.parse_args()

    needed = TOOLS if not args.display else [t for t in TOOLS if t != "Xvfb"]
    missing = [t for t in needed if not shutil.which(t)]
    if missing:
        print("SKIPPED: missing %s (scripts/deps.sh installs them)" % ", ".join(missing))
        return SKIP
    for prog in ("zandrel", "zandrel-cli"):
        if not os.access(os.path.join(args.build_dir, prog), os.X_OK):
            print("no %s in %s: build first" % (prog, args.build_dir))
            return 1

    names = list(SCENARIOS) if "all" in args.scenarios else args.scenarios
    failed = []
    for name in names:
        started = time.monotonic()
        print("scenario %s" % name, flush=True)
        s = None
        ok = False
        try:
            s = Session(name, args)
            SCENARIOS[name](s)
            if s.failures:
                raise Failure("%d check(s) failed:\n  - %s" % (len(s.failures), "\n  - ".join(s.failures)))
            ok = True
        except Exception as e:
            print("FAILED %s: %s" % (name, e))
            if not isinstance(e, Failure):
                traceback.print_exc()
        finally:
            if s:
                s.teardown(not ok)
        print("%s %s (%.1f s)" % ("passed" if ok else "FAILED", name, time.monotonic() - started), flush=True)
        if not ok:
            failed.append(name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
