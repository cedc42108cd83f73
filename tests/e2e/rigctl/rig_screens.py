#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A client of the program's rig server working the radio behind its screens.

  rig_screens.py SCREENS PORT TMUX_SOCKET WORK

SCREENS is "dialogs" (the radio screen and the dialogs of F1 to F4 and A),
"more-dialogs" (the other dialogs on the message row: B, C, F, P, W and the
log entry) or "screens" (the database menu and its questions, a memory load
running, the session listing, the shell). For each screen the
program (in the tmux session "radio") is brought to it; there a client keys
the radio ("T 1", the simulated radio's trace WORK/trace then shows it
transmitting), and unkeys it ("T 0", answered "RPRT 0" and the trace then
showing it receiving); on some screens it also sets a frequency ("F",
answered and the radio's report showing it). Then the screen is closed.

Prints one line per screen with the unkey's time in milliseconds, and
"FAIL ..." for each check that failed; exits 1 if any did.
"""
import os
import re
import socket
import subprocess
import sys
import time

# The radio's status reply: its frequency, then (after the offset, RIT, XIT
# and the channel) transmitting, the mode and the VFO.
STATUS = re.compile(r"IF(\d{11}) {5}[+-]\d{4}\d\d .{2}(\d)(\d)(\d)")
UNKEY_BOUND_MS = 1000  # generous for a busy machine; the bench has the figures
failures = []


class Program:
    def __init__(self, port, socket_name, work):
        self.socket_name, self.work = socket_name, work
        self.client = socket.create_connection(("127.0.0.1", port))
        self.client.settimeout(10)
        self.buffered = b""

    # The screen and its keys.
    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket_name, *args], capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "radio")

    def keys(self, *keys):
        """Each key; "l:TEXT" types the text, "~" waits until the program is
        back waiting for a key (it throws away keys typed before)."""
        for key in keys:
            if key == "~":
                self.wait_quiet_line()
                continue
            self.tmux("send-keys", "-t", "radio", *(["-l", key[2:]] if key.startswith("l:") else [key]))

    def wait_quiet_line(self, quiet=0.15, seconds=5):
        """Until the radio's line has been quiet a while: the program is back
        waiting for a key, and throws away none typed now."""
        end = time.monotonic() + seconds
        size, since = -1, time.monotonic()
        while time.monotonic() < end:
            now_size = os.path.getsize(self.work + "/trace")
            if now_size != size:
                size, since = now_size, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.02)

    def wait_screen(self, text, seconds=5):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if text in self.screen():
                return True
            time.sleep(0.05)
        return False

    # The client.
    def ask(self, line):
        """The answer's lines up to a report, or one line for a reading."""
        self.client.sendall(line.encode() + b"\n")
        reading = line[0].islower()
        while True:
            lines = self.buffered.split(b"\n")
            if len(lines) > 1 and (reading or lines[0].startswith(b"RPRT")):
                self.buffered = b"\n".join(lines[1:])
                return lines[0].decode()
            data = self.client.recv(4096)
            if not data:
                return "(closed)"
            self.buffered += data

    # The radio, as its own trace shows it: the last status it sent.
    def radio_status(self):
        sent = []
        with open(self.work + "/trace", errors="replace") as trace:
            for line in trace:
                if line.startswith('radio -> pc  "'):
                    sent.append(line[len('radio -> pc  "'):].rstrip("\n")[:-1])
        reports = STATUS.findall("".join(sent))
        return reports[-1] if reports else None

    def radio_shows(self, check, seconds=3):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            status = self.radio_status()
            if status and check(status):
                return True
            time.sleep(0.02)
        return False


def expect(label, ok):
    if not ok:
        failures.append(label)
        print("FAIL  " + label)


def work_the_radio(p, name, sets):
    expect(f"{name}: T 1 answered", p.ask("T 1") == "RPRT 0")
    expect(f"{name}: the radio transmits", p.radio_shows(lambda s: s[1] == "1"))
    p.wait_quiet_line(0.1)  # a transmission lasts a while: the answers to the keying are in
    start = time.monotonic()
    answer = p.ask("T 0")
    ms = (time.monotonic() - start) * 1000
    expect(f"{name}: T 0 answered 0", answer == "RPRT 0")
    expect(f"{name}: T 0 within {UNKEY_BOUND_MS} ms ({ms:.0f})", ms < UNKEY_BOUND_MS)
    expect(f"{name}: the radio receives", p.radio_shows(lambda s: s[1] == "0", seconds=0.5))
    if sets:
        hz = "7000000" if sets == 1 else "14195000"
        answer = p.ask("F " + hz)
        expect(f"{name}: F answered 0 ({answer})", answer == "RPRT 0")
        expect(f"{name}: the radio is on {hz}", p.radio_shows(lambda s: int(s[0]) == int(hz)))
    print(f"{name}: T 0 answered in {ms:.0f} ms")


HELP = "F1:  RCVE SOURCE"
ENTER = "Enter"

# Name, keys that open it, what it shows, keys that close it, and whether a
# frequency is set behind it (1: 7 MHz, 2: back to 14.195 MHz).
DIALOGS = [
    ("the radio screen", [], HELP, [], 0),
    ("F1 receive source", ["F1"], "FUNCTION:  (1) VFO-A", ["1"], 0),
    ("F2 transmit source", ["F2"], "FUNCTION:  (1) VFO-A", ["1"], 0),
    ("F3 memory channel", ["F3"], "MEMORY CHANNEL (Enter 2 Digits)", ["0", "0", "~", "F1", "1"], 0),
    ("F4 mode", ["F4"], " MODE:  (1) LSB", ["2"], 1),
    ("A frequency entry", ["a"], "ENTER VFO:A FREQUENCY", [ENTER], 0),
]

MORE_DIALOGS = [
    ("B frequency entry", ["b"], "ENTER VFO:B FREQUENCY", [ENTER], 0),
    ("C memory programming", ["c"], "(D)UMP ACTIVE VFO", ["d", "n"], 0),
    ("F filters", ["f"], "8.83 I.F. :", ["2", "3"], 0),
    ("P CW pitch", ["p"], "CW PITCH:", ["2"], 0),
    ("W passband", ["w"], "(D)isplay  or  (S)et  Passband", ["d"], 0),
    ("Alt-E log entry", ["M-e"], "ENTER CALLSIGN", ["l:W1AW", ENTER, "l:599", ENTER, ENTER], 2),
]

SCREENS = [
    ("the database menu", ["d"], "(1) Load Memory File", ["4"], 1),
    ("the database's file name question", ["d", "1"], "FILENAME  ( .str", ["l:load", ENTER], 2),
    ("the database's accept question", [], "ACCEPT FILENAME    Y/N ?", ["y"], 0),
    ("a memory load running", [], " SENDING ", [], 0),
    ("the loaded table", [], "PRESS ANY KEY TO RESUME", ["x"], 0),
    ("Alt-V session listing", ["M-v"], "PRESS ANY KEY TO RETURN", ["x"], 0),
    ("Alt-S shell", ["M-s"], "Enter 'EXIT'", ["l:exit", ENTER], 0),
]


# Screens whose closing keys lead to the next screen, not back to the radio screen.
LEADING_ON = {"the database's file name question", "the database's accept question"}


def main():
    which, port, socket_name, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    p = Program(port, socket_name, work)
    rows = {"dialogs": DIALOGS, "more-dialogs": MORE_DIALOGS, "screens": SCREENS}[which]
    for name, opening, shown, closing, sets in rows:
        if opening:
            p.wait_quiet_line()
        p.keys(*opening)
        if not p.wait_screen(shown):
            expect(f"{name}: the screen shows {shown!r}", False)
            print(p.screen())
            break
        work_the_radio(p, name, sets)
        p.keys(*closing)
        if closing and name not in LEADING_ON:
            expect(f"{name}: closed", p.wait_screen(HELP))
    expect("the radio screen back", p.wait_screen(HELP, 10))
    refused = subprocess.run(["grep", "-c", 'radio -> pc  "?"', work + "/trace"], capture_output=True, text=True)
    expect("the radio refused nothing", refused.stdout.strip() in ("", "0"))
    return 1 if failures else 0


sys.exit(main())
