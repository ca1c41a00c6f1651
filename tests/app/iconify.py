#!/usr/bin/env python3
"""Does a window manager's part of minimising: sets an X window's WM_STATE. The test
display has a tray host but no window manager, so nobody else answers a request to
minimise.   iconify.py WINDOW-ID normal|iconic"""
import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("iconify: cannot open the display")
wm_state = x11.XInternAtom(display, b"WM_STATE", 0)
window = int(sys.argv[1], 0)
state = {"normal": 1, "iconic": 3}[sys.argv[2]]
value = (ctypes.c_long * 2)(state, 0)  # the state, no icon window (format 32: longs here)
x11.XChangeProperty(display, window, wm_state, wm_state, 32, 0, value, 2)
x11.XSync(display, 0)
x11.XCloseDisplay(display)
