#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Clients that try the rig server's guards, each a subcommand.

  guard_clients.py flood PORT PID SECONDS
      One client sends sets as fast as the port takes them for SECONDS while
      another reads the frequency ten times a second. Prints the slowest
      answer the reader had and how much the server process (PID) grew;
      exits 1 if the reader went unanswered for more than 2 s or the server
      grew by more than 1 MB.

  guard_clients.py other-user PORT
      A client under the user "nobody" (uid 65534): prints "closed" if the
      server closed it without a word, else what it was answered. Needs root.

  guard_clients.py full PORT PLACES
      PLACES clients connect and are each answered a reading; one more then
      prints what it is told, a line at a time, when it connects and to the
      line a Hamlib client sends first, then "closed" once the server closes
      it (or "open" if it does not within 5 s).

  guard_clients.py ask PORT LINE... SET
      Sends each line and prints the plain answers, up to the report of the
      last line, a set; gives up after 5 s of silence.
"""
import encodings.idna  # noqa: F401  loaded before a child drops root and can no longer read it
import os
import selectors
import socket
import sys
import threading
import time


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def flood(port, pid, seconds):
    stop = time.monotonic() + seconds
    sets = b"F 14200000\n" * 4000

    def flooder():
        while time.monotonic() < stop:
            try:
                s = socket.create_connection(("127.0.0.1", port))
            except OSError:
                time.sleep(0.05)
                continue
            s.setblocking(False)
            sel = selectors.DefaultSelector()
            sel.register(s, selectors.EVENT_READ | selectors.EVENT_WRITE)
            pending = sets
            try:
                while time.monotonic() < stop:
                    for _, events in sel.select(0.1):
                        if events & selectors.EVENT_READ and not s.recv(65536):
                            raise ConnectionError
                        if events & selectors.EVENT_WRITE:
                            pending = pending[s.send(pending):] or sets
            except OSError:
                pass  # dropped for not keeping up: come back
            sel.close()
            s.close()

    thread = threading.Thread(target=flooder)
    thread.start()
    reader = socket.create_connection(("127.0.0.1", port))
    reader.settimeout(10)
    slowest = 0.0
    start_rss = None
    answers = 0
    while time.monotonic() < stop:
        asked = time.monotonic()
        reader.sendall(b"f\n")
        line = b""
        while not line.endswith(b"\n"):
            chunk = reader.recv(1)
            if not chunk:
                break
            line += chunk
        slowest = max(slowest, time.monotonic() - asked)
        if line.strip().isdigit():
            answers += 1
        if start_rss is None and time.monotonic() > stop - seconds + 1:
            start_rss = rss_kb(pid)
        time.sleep(0.1)
    thread.join()
    grown = rss_kb(pid) - (start_rss or 0)
    print(f"reader answered {answers} times, slowest {slowest * 1000:.0f} ms; server grew {grown} kB")
    return 0 if slowest < 2.0 and grown < 1024 and answers > 0 else 1


def other_user(port):
    read_end, write_end = os.pipe()
    child = os.fork()
    if child == 0:
        os.close(read_end)
        os.setgid(65534)
        os.setuid(65534)
        verdict = b"no connection"
        try:
            s = socket.create_connection(("127.0.0.1", port))
            s.settimeout(5)
            s.sendall(b"f\n")
            got = s.recv(100)
            verdict = b"closed" if not got else got
        except socket.timeout:
            verdict = b"still open"
        except OSError:
            verdict = b"closed"
        os.write(write_end, verdict)
        os._exit(0)
    os.close(write_end)
    verdict = os.read(read_end, 100).decode()
    os.waitpid(child, 0)
    print(verdict)
    return 0


def full(port, places):
    held = []
    for _ in range(places):
        s = socket.create_connection(("127.0.0.1", port))
        s.settimeout(5)
        s.sendall(b"f\n")
        s.recv(100)
        held.append(s)
    late = socket.create_connection(("127.0.0.1", port))
    late.settimeout(5)
    got = late.recv(200)
    late.sendall(b"\\chk_vfo\n")
    try:
        while True:
            chunk = late.recv(200)
            if not chunk:
                got += b"closed\n"
                break
            got += chunk
    except socket.timeout:
        got += b"open\n"
    sys.stdout.write(got.decode())
    return 0


def ask(port, lines):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(5)
    s.sendall("".join(line + "\n" for line in lines).encode())
    got = b""
    try:
        # The last line is a set, and its report ends the answers.
        while not (got.endswith(b"\n") and got.splitlines()[-1].startswith(b"RPRT")):
            chunk = s.recv(4096)
            if not chunk:
                break
            got += chunk
    except socket.timeout:
        pass
    sys.stdout.write(got.decode())
    return 0


def main():
    what, port = sys.argv[1], int(sys.argv[2])
    if what == "flood":
        return flood(port, int(sys.argv[3]), float(sys.argv[4]))
    if what == "other-user":
        return other_user(port)
    if what == "full":
        return full(port, int(sys.argv[3]))
    return ask(port, sys.argv[3:])


sys.exit(main())
