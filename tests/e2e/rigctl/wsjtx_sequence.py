#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""WSJT-X's calls to a rig server, through Hamlib's own library.

Usage: wsjtx_sequence.py PORT

Drives Hamlib's "NET rigctl" backend (model 2) on 127.0.0.1:PORT with the
sequence WSJT-X uses for "Split Operation: Rig" and a Tune: open (which reads
the dump_state), get_vfo, get_split_vfo, get_freq and get_mode, set_freq,
split on with VFO B transmitting, the split frequency and mode, PTT on and
off, split off with currVFO, close. Hamlib's C interface is called through
ctypes (hamlib_net.py).
Prints one line per call with its result; exits 1 if any call failed.
"""
import ctypes
import sys

from hamlib_net import MODE_USB, PTT_OFF, PTT_ON, SPLIT_OFF, SPLIT_ON, VFO_B, VFO_CURR, load, net_rig


def main():
    port = sys.argv[1]
    lib = load()
    rig = net_rig(lib, port)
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
