# SPDX-License-Identifier: GPL-3.0-or-later
"""Hamlib's C library through ctypes, set up for its "NET rigctl" backend.

The Python wrapper of Hamlib 4.5 does not load on every system, so the
scripts here call the C interface directly. Hamlib 4's values are those of
its rig.h.
"""
import ctypes
import ctypes.util

VFO_A, VFO_B, VFO_CURR = 1 << 0, 1 << 1, 1 << 29
MODE_USB = 1 << 2
SPLIT_OFF, SPLIT_ON = 0, 1
PTT_OFF, PTT_ON = 0, 1
NET_RIGCTL = 2

_P = ctypes.c_void_p


def load():
    """Hamlib's library with the argument types of every call used here."""
    lib = ctypes.CDLL(ctypes.util.find_library("hamlib") or "libhamlib.so.4")
    lib.rig_set_debug(0)
    lib.rig_init.restype = _P
    lib.rig_token_lookup.restype = ctypes.c_long
    lib.rig_token_lookup.argtypes = [_P, ctypes.c_char_p]
    lib.rig_set_conf.argtypes = [_P, ctypes.c_long, ctypes.c_char_p]
    for f in ("rig_open", "rig_close", "rig_cleanup"):
        getattr(lib, f).argtypes = [_P]
    lib.rig_get_vfo.argtypes = [_P, ctypes.POINTER(ctypes.c_uint)]
    lib.rig_get_split_vfo.argtypes = [_P, ctypes.c_uint, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint)]
    lib.rig_get_freq.argtypes = [_P, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
    lib.rig_get_split_freq.argtypes = [_P, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
    lib.rig_get_mode.argtypes = [_P, ctypes.c_uint, ctypes.POINTER(ctypes.c_uint64), ctypes.POINTER(ctypes.c_long)]
    lib.rig_set_freq.argtypes = [_P, ctypes.c_uint, ctypes.c_double]
    lib.rig_set_split_vfo.argtypes = [_P, ctypes.c_uint, ctypes.c_int, ctypes.c_uint]
    lib.rig_set_split_freq.argtypes = [_P, ctypes.c_uint, ctypes.c_double]
    lib.rig_set_split_mode.argtypes = [_P, ctypes.c_uint, ctypes.c_uint64, ctypes.c_long]
    lib.rig_set_ptt.argtypes = [_P, ctypes.c_uint, ctypes.c_int]
    return lib


def net_rig(lib, port):
    """A rig of the NET rigctl backend pointed at 127.0.0.1:PORT, not yet open."""
    rig = lib.rig_init(NET_RIGCTL)
    lib.rig_set_conf(rig, lib.rig_token_lookup(rig, b"rig_pathname"), f"127.0.0.1:{port}".encode())
    return rig
