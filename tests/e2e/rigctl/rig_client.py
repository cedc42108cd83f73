#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends rigctl protocol lines to a rig server and records the exact answers.

Usage: rig_client.py PORT < commands > transcript

Each input line is sent as it is; the answer is read up to the answer of a
"+\\get_powerstat" sent behind it, so every answer is complete however long the radio
takes. Lines starting with "#" are copied as comments. The transcript holds
"> LINE" for what was sent, then the answer's lines exactly ("\\n" kept, an
answer without a final newline ends in "\\" + newline).
"""
import re
import socket
import sys

# In rigctld's VFO mode (-o) the extended answer names the VFO after the
# command's name ("get_powerstat: currVFO").
SENTINEL = re.compile(rb"get_powerstat:[^\n]*\nPower Status: 1\nRPRT 0\n")


def main():
    port = int(sys.argv[1])
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(120)
    buffered = b""
    for raw in sys.stdin:
        line = raw.rstrip("\n")
        if line.startswith("#") or not line:
            print(line)
            continue
        s.sendall(line.encode() + b"\n+\\get_powerstat\n")
        while not SENTINEL.search(buffered):
            data = s.recv(65536)
            if not data:
                break
            buffered += data
        found = SENTINEL.search(buffered)
        answer, buffered = (buffered[: found.start()], buffered[found.end() :]) if found else (buffered, b"")
        print("> " + line)
        text = answer.decode(errors="replace")
        if text and not text.endswith("\n"):
            text += "\\\n"
        sys.stdout.write(text)
        sys.stdout.flush()


main()
