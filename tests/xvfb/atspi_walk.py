#!/usr/bin/python3
# What a screen reader meets in one of quillmark's windows: walks the
# accessibility tree of the showing window titled TITLE through AT-SPI and
# prints one line for every showing control that has no name or a role that
# says nothing (unknown, filler, invalid). Exit status 0 when there is none,
# 1 when there are, 2 when no such window shows.
#
#   atspi_walk.py TITLE [ROLE]     ROLE: the role the window itself must have
#   atspi_walk.py --list           the program's showing windows, one a line
import sys

import pyatspi

APP = "quillmark"
MEANINGLESS = {"unknown", "filler", "invalid", "redundant object"}
# Roles that a screen reader announces by what they hold, not by a name:
# text the reader reads out, and a scroll bar's position.
NAMELESS_OK = {"scroll bar"}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP:
            return app
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def windows(app):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and showing(w):
            yield w


def walk(node, path, problems):
    role = node.getRoleName()
    name = node.name or ""
    where = f"{path}/{role}:{name!r}"
    if role in MEANINGLESS:
        problems.append(f"{where}: role {role}")
    elif not name.strip() and role not in NAMELESS_OK:
        problems.append(f"{where}: no name")
    # An item view's rows are many and named by their text; one is enough
    # to see that they are.
    rows = 0
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or not showing(child):
            continue
        if child.getRoleName() in ("list item", "tree item", "table cell"):
            rows += 1
            if rows > 3:
                continue
        walk(child, where, problems)


def main():
    app = application()
    if app is None:
        print(f"no application {APP} on the accessibility bus", file=sys.stderr)
        return 2
    if sys.argv[1] == "--list":
        for w in windows(app):
            print(f"{w.getRoleName()}:{w.name}")
        return 0
    title = sys.argv[1]
    found = [w for w in windows(app) if w.name == title]
    if not found:
        print(f"no showing window {title!r}; showing: "
              + ", ".join(repr(w.name) for w in windows(app)), file=sys.stderr)
        return 2
    problems = []
    window = found[0]
    if len(sys.argv) > 2 and window.getRoleName() != sys.argv[2]:
        problems.append(f"{title!r}: role {window.getRoleName()}, not {sys.argv[2]}")
    walk(window, "", problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
