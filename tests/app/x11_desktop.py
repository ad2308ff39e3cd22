"""What a window manager, a task bar and a tray host see of the X server, read from outside.

Every read asks the server afresh: nothing here trusts the program under test.
"""

import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event


class Desktop:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root

    def atom(self, name):
        return self.display.intern_atom(name)

    def _property(self, window, name, kind):
        try:
            reply = window.get_full_property(self.atom(name), kind)
        except error.BadWindow:
            return None
        return reply.value if reply else None

    def _windows(self, name):
        value = self._property(self.root, name, Xatom.WINDOW)
        return [int(w) for w in value] if value is not None else []

    # -- the window manager ------------------------------------------------------------------

    def window_manager_name(self):
        """The name of the running EWMH window manager once it manages windows, or None."""
        checks = self._windows("_NET_SUPPORTING_WM_CHECK")
        # The check window comes first; the client lists once the manager is set up.
        if not checks or self._property(self.root, "_NET_CLIENT_LIST_STACKING",
                                        Xatom.WINDOW) is None:
            return None
        name = self._property(self.display.create_resource_object("window", checks[0]),
                              "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return name.decode() if isinstance(name, bytes) else name

    def client_list(self):
        """The managed windows, as a task bar reads them."""
        return self._windows("_NET_CLIENT_LIST")

    def active_window(self):
        active = self._windows("_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def states(self, window_id):
        window = self.display.create_resource_object("window", window_id)
        value = self._property(window, "_NET_WM_STATE", Xatom.ATOM)
        return {self.display.get_atom_name(a) for a in value} if value is not None else set()

    def _client_message(self, window_id, message_type, data):
        message = event.ClientMessage(
            window=self.display.create_resource_object("window", window_id),
            client_type=self.atom(message_type), data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.flush()

    # Source indication 2: a pager or task bar, i.e. the user, as a click on the task bar.
    def close(self, window_id):
        self._client_message(window_id, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])

    def delete_window(self, window_id):
        """WM_DELETE_WINDOW, as a window manager sends it to the window's own client."""
        window = self.display.create_resource_object("window", window_id)
        window.send_event(event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0])),
            event_mask=X.NoEventMask)
        self.display.flush()

    def iconify(self, window_id):
        self._client_message(window_id, "WM_CHANGE_STATE", [3])  # IconicState

    def activate(self, window_id):
        self._client_message(window_id, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

    def open_other_window(self, title, fail):
        """A managed top-level window of another client, to take the focus away."""
        screen = self.display.screen()
        other = self.root.create_window(
            100, 100, 300, 200, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
            background_pixel=screen.white_pixel)
        other.set_wm_name(title)
        other.change_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"), 8,
                              title.encode())
        other.set_wm_hints(flags=1, input=1)
        # A window manager that is still starting may leave a map request unanswered: ask again.
        for _ in range(10):
            other.map()
            self.display.flush()
            deadline = time.monotonic() + 1.0
            while time.monotonic() < deadline:
                if other.id in self.client_list():
                    return other.id
                time.sleep(0.05)
            other.unmap()
        fail("the window manager does not manage a new window")

    # -- windows of one process --------------------------------------------------------------

    def _tree(self, window):
        try:
            children = window.query_tree().children
        except error.BadWindow:
            return
        for child in children:
            yield child
            yield from self._tree(child)

    def _pid(self, window):
        value = self._property(window, "_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    def _viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except error.BadWindow:
            return False

    def window_name(self, window_id):
        return self._name(self.display.create_resource_object("window", window_id))

    def _name(self, window):
        name = self._property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if name is None:
            name = self._property(window, "WM_NAME", Xatom.STRING)
        return name.decode() if isinstance(name, bytes) else name

    def shown_window(self, pid, title):
        """The viewable window of process pid titled title, or None."""
        shown = self.shown_windows(pid, title)
        return shown[0] if shown else None

    def shown_windows(self, pid, title):
        """The viewable windows of process pid titled title, in stacking order."""
        return [window.id for window in self._tree(self.root)
                if self._pid(window) == pid and self._name(window) == title and
                self._viewable(window)]

    def embedded_windows(self, pid, host_pid):
        """Viewable windows of process pid that sit inside a window of process host_pid."""
        found = []

        def walk(window, inside_host):
            try:
                children = window.query_tree().children
            except error.BadWindow:
                return
            for child in children:
                owner = self._pid(child)
                if inside_host and owner == pid and self._viewable(child):
                    found.append(child.id)
                walk(child, inside_host or owner == host_pid)

        walk(self.root, False)
        return found

    # -- the tray ----------------------------------------------------------------------------

    def tray_owner(self):
        selection = self.atom(f"_NET_SYSTEM_TRAY_S{self.display.get_default_screen()}")
        owner = self.display.get_selection_owner(selection)
        owner = getattr(owner, "id", owner)
        return owner or None


def wait_for(predicate, what, fail, timeout=15.0):
    """Polls predicate until it returns something true, which it returns; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)
