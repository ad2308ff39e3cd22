"""Flooding tavrel's single-instance socket the way another process of the same user could:
many connections held open, against a program kept to a desktop session's descriptor limit."""

import os
import resource
import socket

# A desktop session's usual soft limit on open files: a flood of 2,000 would exhaust it.
DESKTOP_DESCRIPTOR_LIMIT = 1024


def desktop_descriptor_limit():
    """For preexec_fn: the started program gets a desktop session's limit."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(DESKTOP_DESCRIPTOR_LIMIT, hard), hard))


def hold_connections(count):
    """Connections to the socket, held open by this process; each waits until it is taken.
    Connections refused or closed count all the same: the flood goes on."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], "tavrel-instance")
    held = []
    for _ in range(count):
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            connection.connect(path)
        except OSError:
            pass
        held.append(connection)
    return held
