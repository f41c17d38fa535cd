# A screen reader's side of the accessibility bus, for a test program that shows
# what the reader meets: each line read from standard input is a question, each
# answer one line on standard output.
#   read PATH    -> the object's name, a tab, the names of what it is labelled by
#   listen       -> the reader listens to the program's object events, as a
#                   reader does ("ok")
#   heard PATH   -> the names the object had at each name change heard since
#                   the last asking, joined by tabs
import sys
import time
import dbus
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
address = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
bus = dbus.bus.BusConnection(address)
ACCESSIBLE = "org.a11y.atspi.Accessible"
LABELLED_BY = 2  # ATSPI_RELATION_LABELLED_BY


def program():
    root = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for name, _ in root.GetChildren(dbus_interface=ACCESSIBLE):
        if name != bus.get_unique_name():
            return str(name)
    raise RuntimeError("no program on the accessibility bus")


def name_of(sender, path):
    o = bus.get_object(sender, path, introspect=False)
    return str(o.Get(ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties"))


heard = {}


def changed(kind, detail1, detail2, value, props=None, **kw):
    if kind == "accessible-name":
        heard.setdefault(str(kw["path"]), []).append(name_of(kw["sender"], kw["path"]))


app = program()
for line in sys.stdin:
    words = line.split()
    if words[0] == "read":
        o = bus.get_object(app, words[1], introspect=False)
        captions = [name_of(target[0], target[1])
                    for kind, targets in o.GetRelationSet(dbus_interface=ACCESSIBLE) if kind == LABELLED_BY
                    for target in targets]
        print(name_of(app, words[1]) + "\t" + " ".join(captions), flush=True)
    elif words[0] == "listen":
        bus.add_signal_receiver(changed, signal_name="PropertyChange", dbus_interface="org.a11y.atspi.Event.Object",
                                sender_keyword="sender", path_keyword="path")
        registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
        registry.RegisterEvent("object:", dbus.Array([], signature="s"), "", dbus_interface="org.a11y.atspi.Registry")
        print("ok", flush=True)
    elif words[0] == "heard":
        # What the program sent reaches the reader a moment later.
        context = GLib.MainContext.default()
        deadline = time.monotonic() + 5
        while words[1] not in heard and time.monotonic() < deadline:
            if not context.iteration(False):
                time.sleep(0.01)
        while context.iteration(False):
            pass
        print("\t".join(heard.pop(words[1], [])), flush=True)
