#!/usr/bin/python3
# The names of quillmark's showing things as a screen reader reads them, one
# a line: window titles, labels, buttons. With --menu, the items of the menu
# that COMMAND pops up instead: a popup is no window of the application's
# tree, so it is met as a screen reader meets it, by the event of its showing.
#
#   atspi_names.py
#   atspi_names.py --menu COMMAND...
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def names(node, out, depth=0):
    if depth > 40:
        return
    if node.name:
        out.append(node.name)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and showing(child):
            names(child, out, depth + 1)


def window_names():
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "quillmark":
            for j in range(app.childCount):
                w = app.getChildAtIndex(j)
                if w is not None and showing(w):
                    names(w, out)
    return out


def menu_names(command):
    out = []

    def shown(event):
        try:
            if event.source.getRoleName() == "popup menu" and event.detail1:
                for i in range(event.source.childCount):
                    item = event.source.getChildAtIndex(i)
                    if item is not None and item.name and item.name not in out:
                        out.append(item.name)
        except Exception:
            pass
        if out:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    GLib.timeout_add(300, lambda: subprocess.run(command) and False)
    GLib.timeout_add(5000, lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    return out


out = menu_names(sys.argv[2:]) if sys.argv[1:2] == ["--menu"] else window_names()
print("\n".join(out))
sys.exit(0 if out else 2)
