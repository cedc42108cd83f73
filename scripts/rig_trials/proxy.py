#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A logging proxy for the rigctld protocol.

Usage: proxy.py LISTEN_PORT SERVER_PORT LOG

Passes every byte between a client on 127.0.0.1:LISTEN_PORT and the rig
server on 127.0.0.1:SERVER_PORT at once, and writes each protocol line to
LOG as it passes: "HH:MM:SS.mmm #N > 'line\\n'" for what client N sent,
"<" for what it was answered. A piece of a line that waits more than 50 ms
for its end is written as it is, so a slow answer still shows when it came.
"""
import asyncio
import datetime
import sys

listen, target = int(sys.argv[1]), int(sys.argv[2])
log = open(sys.argv[3], "a", buffering=1)
count = 0


def note(text):
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%H:%M:%S.%f")[:-3]
    log.write(f"{stamp} {text}\n")


async def pipe(reader, writer, tag):
    pending = b""
    try:
        while True:
            try:
                data = await asyncio.wait_for(reader.read(65536), 0.05 if pending else None)
            except asyncio.TimeoutError:
                note(f"{tag} {pending!r} (no end of line yet)")
                pending = b""
                continue
            if not data:
                break
            writer.write(data)
            pending += data
            *lines, pending = pending.split(b"\n")
            for line in lines:
                line += b"\n"
                note(f"{tag} {line!r}")
            await writer.drain()
    except OSError as error:
        note(f"{tag} {error}")
    finally:
        if pending:
            note(f"{tag} {pending!r} (no end of line)")
        note(f"{tag} closed")
        try:
            writer.close()
        except OSError:
            pass


async def client(reader, writer):
    global count
    count += 1
    number = count
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target)
    except OSError as error:
        note(f"#{number} the server refused: {error}")
        writer.close()
        return
    note(f"#{number} open")
    await asyncio.gather(pipe(reader, server_writer, f"#{number} >"), pipe(server_reader, writer, f"#{number} <"))


async def main():
    server = await asyncio.start_server(client, "127.0.0.1", listen)
    await server.serve_forever()


asyncio.run(main())
