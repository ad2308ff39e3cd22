"""A program's windows as a screen reader reads them (AT-SPI), and pictures of its windows."""

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Atspi, Gdk, GdkX11, GLib  # noqa: E402


def application(pid):
    """The accessible application of the process, read afresh."""
    root = Atspi.get_desktop(0)
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None and child.get_process_id() == pid:
            child.clear_cache()
            return child
    return None


def descendants(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def find_all(pid, role=None, name=None, description=None):
    """The process's accessibles on screen with that role, name and description (each optional)."""
    app = application(pid)
    if app is None:
        return []
    try:
        return [accessible for accessible in descendants(app)
                if (role is None or accessible.get_role() == role)
                and (name is None or accessible.get_name() == name)
                and (description is None or accessible.get_description() == description)
                and showing(accessible)]
    except GLib.GError:
        # An accessible went away during the walk (a view being rebuilt): callers poll again.
        return []


def find(pid, name=None, role=None, description=None):
    found = find_all(pid, role, name, description)
    return found[0] if found else None


class FocusEvents:
    """What a screen reader hears: the AT-SPI focus changes of one process."""

    def __init__(self, pid):
        self.pid = pid
        self.heard = []
        self.listener = Atspi.EventListener.new(self.hear)
        self.listener.register("object:state-changed:focused")

    def hear(self, event):
        source = event.source
        try:
            if event.detail1 == 1 and source is not None and source.get_process_id() == self.pid:
                self.heard.append((source.get_role(), source.get_name(), source))
        except GLib.GError:
            pass  # its process is gone

    def close(self):
        self.listener.deregister("object:state-changed:focused")

    def focused(self, role, name):
        """Dispatches the events that arrived; the accessible of that role and name once it
        gained the focus (forgetting what was heard), else None."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        for heard_role, heard_name, source in self.heard:
            if heard_role == role and heard_name == name:
                self.heard.clear()
                return source
        return None


def capture_window(window_id, path):
    """Saves a picture of the X window as a PNG; False when it cannot be captured."""
    display = GdkX11.X11Display.get_default()
    window = GdkX11.X11Window.foreign_new_for_display(display, int(window_id))
    # Read from the screen where the window is now: a window wrapped before keeps the size it had
    # then, and a resized one would be cut.
    _, _, width, height = window.get_geometry()
    _, x, y = window.get_origin()
    pixbuf = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y, width, height)
    if pixbuf is None:
        return False
    pixbuf.savev(path, "png", [], [])
    print(f"screenshot: {path}")
    return True
