#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Split with VFO B on another band, through Hamlib's own library.

Usage: split_through_hamlib.py PORT

Drives Hamlib's "NET rigctl" backend (model 2) on 127.0.0.1:PORT as a split
program finds the radio after a band change: VFO A on 14.074 MHz, split on
with VFO B transmitting, VFO B left on 7.040 MHz. It reads VFO B's frequency
(get_freq of VFO B, the read WSJT-X makes) and the split frequency, sets the
transmit frequency to 14.0755 MHz, reads both again, and keys and unkeys the
transmitter. Prints one line per call; exits 1 if a call failed or a read
gave another frequency than VFO B's. Hamlib's C interface is called through
ctypes (hamlib_net.py).
"""
import ctypes
import sys
import time

from hamlib_net import SPLIT_ON, VFO_A, VFO_B, VFO_CURR, load, net_rig


def main():
    port = sys.argv[1]
    lib = load()
    rig = net_rig(lib, port)
    failed = 0

    def call(label, result):
        nonlocal failed
        print(f"{label}: {result}")
        failed += result != 0

    def read(label, function, vfo, expected):
        nonlocal failed
        freq = ctypes.c_double()
        result = function(rig, vfo, ctypes.byref(freq))
        print(f"{label}: {result} {freq.value:.0f}")
        failed += result != 0 or round(freq.value) != expected

    call("open", lib.rig_open(rig))
    call("set_freq 14074000", lib.rig_set_freq(rig, VFO_CURR, 14074000.0))
    call("set_split_vfo on VFOB", lib.rig_set_split_vfo(rig, VFO_CURR, SPLIT_ON, VFO_B))
    call("set_freq VFOB 7040000", lib.rig_set_freq(rig, VFO_B, 7040000.0))
    # Hamlib keeps what it read for a moment; a new read goes to the server.
    time.sleep(1.2)
    read("get_freq VFOB", lib.rig_get_freq, VFO_B, 7040000)
    read("get_split_freq", lib.rig_get_split_freq, VFO_CURR, 7040000)
    read("get_freq VFOA", lib.rig_get_freq, VFO_A, 14074000)
    call("set_split_freq 14075500", lib.rig_set_split_freq(rig, VFO_CURR, 14075500.0))
    time.sleep(1.2)
    read("get_freq VFOB", lib.rig_get_freq, VFO_B, 14075500)
    read("get_split_freq", lib.rig_get_split_freq, VFO_CURR, 14075500)
    call("set_ptt on", lib.rig_set_ptt(rig, VFO_CURR, 1))
    call("set_ptt off", lib.rig_set_ptt(rig, VFO_CURR, 0))
    call("close", lib.rig_close(rig))
    lib.rig_cleanup(rig)
    return 1 if failed else 0


sys.exit(main())
