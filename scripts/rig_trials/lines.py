#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends rigctld protocol lines (standard input, one a line) to
127.0.0.1:PORT, each after the answer to the one before (an RPRT line, or
half a second without more), and prints each line with its answer."""
import socket
import sys
import time

s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
for line in sys.stdin:
    line = line.rstrip("\n")
    s.sendall(line.encode() + b"\n")
    answer = b""
    s.settimeout(0.5)
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        try:
            data = s.recv(4096)
        except socket.timeout:
            if answer:
                break
            continue
        if not data:
            break
        answer += data
        if b"RPRT" in answer.splitlines()[-1] if answer.strip() else False:
            break
    print(f"  {line!r} -> {answer.decode(errors='replace')!r}")
s.close()
