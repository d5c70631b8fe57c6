#!/usr/bin/python3
# A desktop notification server for the tests: owns
# org.freedesktop.Notifications on the session bus and writes every Notify
# call to a file, one JSON object a line (app name, summary, body, icon, id,
# actions, urgency). Invoke(id, key) plays a click on a notice's action.
#
#   notification_server.py RECORD_FILE
#
# Writes "ready" to stdout once it owns the name.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, PATH)
        self.record = record
        self.next_id = 1

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        nid = int(replaces_id) or self.next_id
        self.next_id += 1
        with open(self.record, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app": str(app_name), "icon": str(app_icon),
                                "summary": str(summary), "body": str(body),
                                "timeout": int(timeout), "id": nid,
                                "actions": [str(a) for a in actions],
                                "urgency": int(hints.get("urgency", 1))}) + "\n")
        return dbus.UInt32(nid)

    # What a click on a notice's action does: the server says it was invoked.
    @dbus.service.method(NAME, in_signature="us", out_signature="")
    def Invoke(self, nid, key):
        self.ActionInvoked(nid, key)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        pass

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("quillmark-test", "quillmark", "1", "1.2")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    server = Server(bus, sys.argv[1])
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    main()
