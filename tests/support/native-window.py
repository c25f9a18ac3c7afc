#!/usr/bin/python3
# A GTK 3 window for the tests (native Wayland or Xwayland as GDK_BACKEND says):
# native-window.py APP_ID TITLE WIDTHxHEIGHT
# [COLOUR], COLOUR filling the window below its entry.
# Writes "ready" once shown, "text <entry's text>" at each change of its entry, "focus in" and
# "focus out", "press" at each press below the entry; ends when its window closes. With
# OLVANE_TEST_POINTER=1 in its environment also "pointer X Y" where the pointer enters or moves
# below the entry, and "scroll NOTCHES" at each turn of the wheel there (down counts up).
import os
import sys

import gi
gi.require_version('Gdk', '3.0')
gi.require_version('Gtk', '3.0')
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

app_id, title, size = sys.argv[1], sys.argv[2], sys.argv[3]
width, height = (int(part) for part in size.split('x'))
colour = sys.argv[4] if len(sys.argv) > 4 else None
# GTK 3 names a Wayland window after the program (its app_id): as GNOME's applications do, after
# the application. X11's WM_CLASS was read at GTK's start and stays.
GLib.set_prgname(app_id)


def say(line):
    print(line, flush=True)


def tell_pointer(area):
    # Whole notches: smooth scrolling would tell the first turn after an entry as none.
    area.add_events(Gdk.EventMask.POINTER_MOTION_MASK | Gdk.EventMask.ENTER_NOTIFY_MASK |
                    Gdk.EventMask.SCROLL_MASK)
    area.connect('enter-notify-event', lambda _, e: say('pointer %g %g' % (e.x, e.y)))
    area.connect('motion-notify-event', lambda _, e: say('pointer %g %g' % (e.x, e.y)))

    notches = {Gdk.ScrollDirection.UP: -1, Gdk.ScrollDirection.DOWN: 1}
    area.connect('scroll-event', lambda _, e: say('scroll %d' % notches.get(e.direction, 0)))


def activate(app):
    if colour:
        style = Gtk.CssProvider()
        style.load_from_data(('.filled { background-color: %s; }' % colour).encode())
        Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style, 800)
    window = Gtk.ApplicationWindow(application=app, title=title)
    window.set_default_size(width, height)
    entry = Gtk.Entry()
    entry.connect('changed', lambda e: say('text ' + e.get_text()))
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
    box.pack_start(entry, False, False, 0)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label=title))
    area.connect('button-press-event', lambda *_: say('press'))
    if os.environ.get('OLVANE_TEST_POINTER') == '1':
        tell_pointer(area)
    area.get_style_context().add_class('filled')
    box.pack_start(area, True, True, 0)
    window.add(box)
    window.connect('focus-in-event', lambda *_: say('focus in'))
    window.connect('focus-out-event', lambda *_: say('focus out'))
    window.connect('map-event', lambda *_: say('ready'))
    window.show_all()


application = Gtk.Application(application_id=app_id)
application.connect('activate', activate)
application.run([])
