#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the time (UTC, as the proxy writes it) before each line of standard
input and writes it to the file named as the argument, line by line."""
import datetime
import sys

with open(sys.argv[1], "a", buffering=1) as out:
    for line in sys.stdin:
        stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%H:%M:%S.%f")[:-3]
        out.write(f"{stamp} {line}")
