#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""WSJT-X's calls to a rig server, through Hamlib's own library.

Usage: wsjtx_sequence.py PORT

Drives Hamlib's "NET rigctl" backend (model 2) on 127.0.0.1:PORT with the
sequence WSJT-X uses for "Split Operation: Rig" and a Tune: open (which reads
the dump_state), get_vfo, get_split_vfo, get_freq and get_mode, set_freq,
split on with VFO B transmitting, the split frequency and mode, PTT on and
off, split off with currVFO, close. Hamlib's C interface is called through
ctypes, as the Python wrapper of Hamlib 4.5 does not load on every system.
Prints one line per call with its result; exits 1 if any call failed.
"""
import ctypes
import ctypes.util
import sys

# Hamlib 4's values (rig.h).
VFO_A, VFO_B, VFO_CURR = 1 << 0, 1 << 1, 1 << 29
MODE_USB = 1 << 2
SPLIT_OFF, SPLIT_ON = 0, 1
PTT_OFF, PTT_ON = 0, 1
NET_RIGCTL = 2


def main():
    port = sys.argv[1]
    name = ctypes.util.find_library("hamlib") or "libhamlib.so.4"
    lib = ctypes.CDLL(name)
    lib.rig_set_debug(0)
    lib.rig_init.restype = ctypes.c_void_p
    lib.rig_token_lookup.restype = ctypes.c_long
    lib.rig_token_lookup.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.rig_set_conf.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_char_p]
    for f in ("rig_open", "rig_close", "rig_cleanup"):
        getattr(lib, f).argtypes = [ctypes.c_void_p]
    lib.rig_get_vfo.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint)]
    lib.rig_get_split_vfo.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_uint)]
    lib.rig_get_freq.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
    lib.rig_get_mode.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_uint64),
                                 ctypes.POINTER(ctypes.c_long)]
    lib.rig_set_freq.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_double]
    lib.rig_set_split_vfo.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_uint]
    lib.rig_set_split_freq.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_double]
    lib.rig_set_split_mode.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint64, ctypes.c_long]
    lib.rig_set_ptt.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]

    rig = lib.rig_init(NET_RIGCTL)
    lib.rig_set_conf(rig, lib.rig_token_lookup(rig, b"rig_pathname"), f"127.0.0.1:{port}".encode())
    vfo, split, tx = ctypes.c_uint(), ctypes.c_int(), ctypes.c_uint()
    freq, mode, width = ctypes.c_double(), ctypes.c_uint64(), ctypes.c_long()
    calls = [
        ("open", lambda: lib.rig_open(rig)),
        ("get_vfo", lambda: lib.rig_get_vfo(rig, ctypes.byref(vfo))),
        ("get_split_vfo", lambda: lib.rig_get_split_vfo(rig, VFO_CURR, ctypes.byref(split), ctypes.byref(tx))),
        ("get_freq", lambda: lib.rig_get_freq(rig, VFO_CURR, ctypes.byref(freq))),
        ("get_mode", lambda: lib.rig_get_mode(rig, VFO_CURR, ctypes.byref(mode), ctypes.byref(width))),
        ("set_freq 14074000", lambda: lib.rig_set_freq(rig, VFO_CURR, 14074000.0)),
        ("set_split_vfo on VFOB", lambda: lib.rig_set_split_vfo(rig, VFO_CURR, SPLIT_ON, VFO_B)),
        ("set_split_freq 14075500", lambda: lib.rig_set_split_freq(rig, VFO_CURR, 14075500.0)),
        ("set_split_mode USB", lambda: lib.rig_set_split_mode(rig, VFO_CURR, MODE_USB, -1)),
        ("set_ptt on", lambda: lib.rig_set_ptt(rig, VFO_CURR, PTT_ON)),
        ("set_ptt off", lambda: lib.rig_set_ptt(rig, VFO_CURR, PTT_OFF)),
        ("set_split_vfo off currVFO", lambda: lib.rig_set_split_vfo(rig, VFO_CURR, SPLIT_OFF, VFO_CURR)),
        ("close", lambda: lib.rig_close(rig)),
    ]
    failed = 0
    for label, call in calls:
        result = call()
        print(f"{label}: {result}")
        failed += result != 0
    lib.rig_cleanup(rig)
    return 1 if failed else 0


sys.exit(main())
