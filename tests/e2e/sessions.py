"""The desktops a player runs the program on, beside the bare X server of
desktop.py:

  - "bare": Xvfb without a window manager (desktop.Desktop);
  - "mutter", "kwin", "xfwm4": Xvfb under GNOME's, KDE's or Xfce's window
    manager, which moves the focus on its own and frames the windows;
  - "sway-xwayland": a headless Wayland session (sway), the program started
    the way the session starts programs (`swaymsg exec`, with WAYLAND_DISPLAY
    and XWayland's DISPLAY both set), keys through xdotool on XWayland;
  - "sway-wayland": the same session without X for the program, which then
    runs on the toolkit's Wayland platform; keys through wtype.

sway as it comes answers an activation request by marking the window urgent,
not by focusing it: there, keys typed into the window it focused must reach
the screen the program activated.

sway refuses to run as root: as root the test runs it, and everything that
talks to it, as an unprivileged user of its own, made when missing. Windows,
the focus and pixels come from sway itself (`swaymsg -t get_tree`, grim).
"""

import glob
import json
import os
import pwd
import shutil
import subprocess
import time

from desktop import Desktop, Failure, Image, Window, _die_with_test, check, log, parse_ppm, stop_all

SESSION_USER = "tekuran-e2e"

# Window managers on the test's Xvfb: the command, and a name for the log.
WINDOW_MANAGERS = {
    "mutter": ["mutter", "--x11", "--replace"],
    "kwin": ["kwin_x11", "--replace"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off"],
    # The desktop the Windows program is played on under Wine (tests/wine).
    "openbox": ["openbox"],
}


class WindowManagerDesktop(Desktop):
    """Xvfb with a window manager: windows get frames, the manager decides
    the focus, and a screenshot is taken of the window itself, since a
    compositing manager's root window can lag behind."""

    def __init__(self, workdir, dpi, manager):
        super().__init__(workdir, dpi)
        self.manager_name = manager
        self.manager = None
        self.bus = None

    def start_server(self):
        super().start_server()
        # A session bus of the session's own, as a desktop has one.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=_die_with_test)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        # As with the program, a fresh server has now and then turned the
        # manager away: one more try tells that from a manager that cannot run.
        for attempt in (1, 2):
            if self._start_manager():
                log(f"{self.manager_name} manages the display")
                return
            log(f"{self.manager_name} ended at once (attempt {attempt}): {self._manager_output()[-300:]}")
        raise Failure(f"{self.manager_name} cannot run: {self._manager_output()[-2000:]}")

    def _start_manager(self):
        """Whether the manager started and took over the display."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        with open(os.path.join(self.workdir, "manager.log"), "wb") as out:
            self.manager = subprocess.Popen(self.manager_command(), env=env,
                                            stdout=out, stderr=subprocess.STDOUT, preexec_fn=_die_with_test)
        # A manager announces itself on the root window once it manages.
        deadline = time.monotonic() + 30
        while not self._managed():
            if self.manager.poll() is not None:
                return False
            check(time.monotonic() < deadline, f"{self.manager_name} did not take over the display within 30 s")
            time.sleep(0.1)
        return True

    def manager_command(self):
        return WINDOW_MANAGERS[self.manager_name]

    def _manager_output(self):
        with open(os.path.join(self.workdir, "manager.log"), errors="replace") as f:
            return f.read()

    def _managed(self):
        done = self._run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        return done.returncode == 0 and "window id" in done.stdout.decode()

    def geometry(self, window):
        """Client area on the screen. (`xdotool getwindowgeometry` adds the
        client's offset inside the manager's frame once more.)"""
        done = self._run("xwininfo", "-id", str(window))
        values = {}
        for line in done.stdout.decode().splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        check(done.returncode == 0 and "Width" in values, f"window {window} has gone")
        return Window(window, int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                      int(values["Width"]), int(values["Height"]))

    def focused_window(self):
        done = self._run("xdotool", "getactivewindow")
        return int(done.stdout) if done.returncode == 0 and done.stdout.strip() else None

    def shot(self, window, x=0, y=0, w=None, h=None):
        w = window[2] - x if w is None else w
        h = window[3] - y if h is None else h
        done = self._run("import", "-window", str(window.id), "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-")
        check(done.returncode == 0 and len(done.stdout) == w * h * 3,
              f"screenshot failed: {done.stderr.decode(errors='replace')}")
        return Image(w, h, done.stdout)

    def stop(self):
        stop_all(self.program, self.manager, self.bus, self.xvfb)


def _session_user():
    """The uid and gid to run the session as: the test's own user when the
    test runs as root (made when missing), else the caller."""
    if os.getuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(SESSION_USER)
    except KeyError:
        done = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home", "--shell",
                               "/usr/sbin/nologin", SESSION_USER], capture_output=True)
        check(done.returncode == 0, f"cannot add the user {SESSION_USER}: {done.stderr.decode(errors='replace')}")
        entry = pwd.getpwnam(SESSION_USER)
    return entry.pw_uid, entry.pw_gid


class _ExecutedProgram:
    """The program as `swaymsg exec` started it: not the test's child, so a
    wrapper notes its process id and its exit status in files."""

    def __init__(self, pid_file, status_file):
        self.pid_file, self.status_file = pid_file, status_file
        self.returncode = None

    def pid(self):
        try:
            with open(self.pid_file) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None

    def poll(self):
        if self.returncode is None:
            try:
                with open(self.status_file) as f:
                    self.returncode = int(f.read())
            except (OSError, ValueError):
                pass
        return self.returncode

    def wait(self, timeout):
        deadline = time.monotonic() + timeout
        while self.poll() is None:
            if time.monotonic() >= deadline:
                raise subprocess.TimeoutExpired("tekuran", timeout)
            time.sleep(0.05)
        return self.returncode

    def terminate(self):
        pid = self.pid()
        if pid and self.poll() is None:
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass

    kill = terminate


class SwayDesktop(Desktop):
    """A headless sway session; the program on XWayland or on Wayland."""

    # sway centres every fixed-size window, an X client's too, wherever the
    # window asks to be, and refuses activation requests.
    places_windows = False
    grants_activation = False

    def __init__(self, workdir, dpi, platform):
        super().__init__(workdir, dpi)
        self.platform = platform
        self.uid, self.gid = _session_user()
        self.sway = None
        self.typist = None
        self.x_display = None
        os.chmod(workdir, 0o755)
        self.runtime = os.path.join(workdir, "runtime")
        # What the session's programs write: theirs, not the test's.
        self.home = os.path.join(workdir, "home")
        self.program_log = os.path.join(self.home, "program.log")

    # --- Session ---------------------------------------------------------------

    def _as_user(self):
        uid, gid = self.uid, self.gid

        def become():
            if os.getuid() != uid:
                os.setgroups([])
                os.setgid(gid)
                os.setuid(uid)
            _die_with_test()
        return become

    def _user_run(self, *args, timeout=20, **kwargs):
        return subprocess.run(args, env=self.env, capture_output=True, timeout=timeout, preexec_fn=self._as_user(),
                              **kwargs)

    def start_server(self):
        for folder, mode in ((self.runtime, 0o700), (self.home, 0o755)):
            os.makedirs(folder, mode=mode, exist_ok=True)
            os.chown(folder, self.uid, self.gid)
        config = os.path.join(self.workdir, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland enable\noutput HEADLESS-1 resolution 1280x1024\n")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                    "WLR_RENDERER": "pixman", "LANG": os.environ.get("LANG", "C.UTF-8")}
        with open(os.path.join(self.workdir, "sway.log"), "wb") as out:
            self.sway = subprocess.Popen(["sway", "-c", config], env=self.env, stdout=out, stderr=subprocess.STDOUT,
                                         preexec_fn=self._as_user(), cwd=self.home)
        deadline = time.monotonic() + 20
        while True:
            check(self.sway.poll() is None, f"sway ended with status {self.sway.returncode}")
            sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            displays = [p for p in glob.glob(os.path.join(self.runtime, "wayland-*")) if not p.endswith(".lock")]
            if sockets and displays:
                self.env.update(SWAYSOCK=sockets[0], WAYLAND_DISPLAY=os.path.basename(displays[0]))
                if self._user_run("swaymsg", "-t", "get_version").returncode == 0:
                    break
            check(time.monotonic() < deadline, "sway did not start within 20 s")
            time.sleep(0.1)
        if self.platform == "xwayland":
            # xdotool types into XWayland with X's own keymap; a virtual
            # keyboard's keymap on the seat would replace it.
            self.x_display = self._session_display()
        else:
            # A virtual keyboard must exist before the program starts, or the
            # toolkit never gets the keyboard focus.
            self.typist = subprocess.Popen(["wtype", "-s", "3600000", "-k", "Shift_L"], env=self.env,
                                           preexec_fn=self._as_user(), stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        log(f"sway on {self.env['WAYLAND_DISPLAY']}" + (f", XWayland on {self.x_display}" if self.x_display else ""))

    def _session_display(self):
        """The DISPLAY that sway gives the programs it starts."""
        path = os.path.join(self.home, "display")
        check(self._user_run("swaymsg", "exec", f"echo \"$DISPLAY\" > {path}").returncode == 0, "swaymsg exec failed")
        deadline = time.monotonic() + 10
        while not (os.path.exists(path) and open(path).read().strip()):
            check(time.monotonic() < deadline, "sway gave its programs no DISPLAY")
            time.sleep(0.05)
        return open(path).read().strip()

    def server_running(self):
        return self.sway is not None and self.sway.poll() is None

    def start_program(self, binary):
        # The session's user may not reach into the test's checkout (root's
        # home, say): it runs a copy of its own.
        binary = shutil.copy(binary, os.path.join(self.home, os.path.basename(binary)))
        os.chmod(binary, 0o755)
        if self.platform == "xwayland":
            pid_file = os.path.join(self.home, "program.pid")
            status_file = os.path.join(self.home, "program.status")
            command = (f"sh -c '\"$0\" > {self.program_log} 2>&1 & echo $! > {pid_file}; wait $!; "
                       f"echo $? > {status_file}' {binary}")
            check(self._user_run("swaymsg", "exec", command).returncode == 0, "swaymsg exec failed")
            self.program = _ExecutedProgram(pid_file, status_file)
        else:
            env = {k: v for k, v in self.env.items() if not k.startswith("WLR_")}
            with open(self.program_log, "wb") as out:
                self.program = subprocess.Popen([binary], env=env, stdout=out, stderr=subprocess.STDOUT,
                                                preexec_fn=self._as_user(), cwd=self.home)
        # Which platform the program chose shows in how sway manages its
        # first window: as an X client or as a Wayland one.
        expected = "xwayland" if self.platform == "xwayland" else "xdg_shell"
        deadline = time.monotonic() + 10
        while not (shells := {w[4] for w in self._windows()}):
            self.check_running()
            check(time.monotonic() < deadline, "the program showed no window within 10 s")
            time.sleep(0.05)
        check(shells == {expected}, f"the program's windows are {shells}, not {expected}")
        log(f"the program runs as {'an X client' if expected == 'xwayland' else 'a Wayland client'}")

    def stop(self):
        stop_all(self.program, self.typist, self.sway)

    # --- Pressing and looking -------------------------------------------------

    def key(self, name):
        self.check_running()
        if self.platform == "xwayland":
            done = subprocess.run(["xdotool", "key", name], env=dict(self.env, DISPLAY=self.x_display),
                                  capture_output=True, timeout=20, preexec_fn=self._as_user())
        else:
            *modifiers, key = name.split("+")
            args = ["wtype"]
            for modifier in modifiers:
                args += ["-M", modifier]
            args += ["-k", key]
            for modifier in reversed(modifiers):
                args += ["-m", modifier]
            done = self._user_run(*args)
        check(done.returncode == 0, f"key {name} failed: {done.stderr.decode(errors='replace')}")

    def _windows(self):
        """Every window sway shows: (id, title, client area, focused, shell)."""
        done = self._user_run("swaymsg", "-t", "get_tree")
        check(done.returncode == 0, f"swaymsg get_tree failed: {done.stderr.decode(errors='replace')}")
        found = []

        def walk(node):
            # A fixed-size window is laid out as a tile for a moment before
            # sway floats it at its own size: only then is it where it stays.
            if node.get("type") == "floating_con" and node.get("name") is not None and \
                    (node.get("pid") or node.get("window")):
                rect, inner = node["rect"], node["window_rect"]
                found.append((node["id"], node["name"], Window(node["id"], rect["x"] + inner["x"],
                                                               rect["y"] + inner["y"], inner["width"],
                                                               inner["height"]), node["focused"],
                              node.get("shell")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(done.stdout))
        return found

    def visible_windows(self, caption):
        return [w[0] for w in self._windows() if w[1] == caption]

    def geometry(self, window):
        for found in self._windows():
            if found[0] == window:
                return found[2]
        raise Failure(f"window {window} has gone")

    def focused_window(self):
        return next((w[0] for w in self._windows() if w[3]), None)

    def move_window(self, window, x, y):
        """Moves a window as a player drags it: its frame to (x, y)."""
        done = self._user_run("swaymsg", f"[con_id={window}]", "move", "position", str(x), str(y))
        check(done.returncode == 0, f"swaymsg move failed: {done.stdout.decode(errors='replace')}")

    def shot(self, window, x=0, y=0, w=None, h=None):
        # sway may still move a window it has just floated: where it is now.
        window = self.geometry(window.id)
        w = window[2] - x if w is None else w
        h = window[3] - y if h is None else h
        done = self._user_run("grim", "-t", "ppm", "-g", f"{window[0] + x},{window[1] + y} {w}x{h}", "-")
        check(done.returncode == 0, f"grim failed: {done.stderr.decode(errors='replace')}")
        image = parse_ppm(done.stdout, "grim's screenshot")
        check((image.width, image.height) == (w, h), f"grim gave {image.width}x{image.height}, not {w}x{h}")
        return image

    def save_screen(self, path):
        done = self._user_run("grim", "-t", "png", "-")
        if done.returncode == 0:
            with open(path, "wb") as f:
                f.write(done.stdout)


SESSIONS = {
    "bare": (Desktop, ("Xvfb", "xdotool", "import")),
    **{name: (lambda workdir, dpi, name=name: WindowManagerDesktop(workdir, dpi, name),
              ("Xvfb", "xdotool", "import", "xprop", "xwininfo", "dbus-daemon",
               WINDOW_MANAGERS[name][0]))
       for name in WINDOW_MANAGERS},
    "sway-xwayland": (lambda workdir, dpi: SwayDesktop(workdir, dpi, "xwayland"),
                      ("sway", "swaymsg", "Xwayland", "xdotool", "grim")),
    "sway-wayland": (lambda workdir, dpi: SwayDesktop(workdir, dpi, "wayland"), ("sway", "swaymsg", "wtype", "grim")),
}
