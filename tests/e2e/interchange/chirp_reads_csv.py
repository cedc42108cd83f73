# SPDX-License-Identifier: GPL-3.0-or-later
"""CHIRP's own generic CSV driver (Debian's chirp) reads what veltrano
--export-csv writes, and veltrano --import-csv reads what that driver
writes: every channel with its frequency, mode, duplex and offset, tone,
skip and comment, a split channel and a note with umlauts among them.

Run with Debian's /usr/bin/python3, where the chirp package lives:
  chirp_reads_csv.py PATH/TO/veltrano
Exit 77 (skipped) when chirp cannot be imported.
"""
import builtins
import csv
import os
import sys

from tool_check import ToolCheck

try:
    from chirp import chirp_common
    from chirp.drivers import generic_csv
except ImportError as e:
    print("CHIRP is not installed (Debian package chirp): %s; skipping" % e)
    sys.exit(77)


def open_without_u(name, mode="r", *args, **kwargs):
    """Debian's build opens with mode "rU", which Python 3.11 refuses."""
    mode = mode.replace("U", "")
    if "b" not in mode:
        kwargs.setdefault("encoding", "utf-8")
        kwargs.setdefault("newline", "")
    return builtins.open(name, mode, *args, **kwargs)


generic_csv.open = open_without_u

tool = ToolCheck(sys.argv[1])
check, path, run = tool.check, tool.path, tool.run
work = tool.work




def memory_file(entries):
    """100 lines of the memory file; entries maps an index to its fields."""
    lines = []
    for i in range(100):
        if i in entries:
            split, channel, freq, mode, lockout, tone_on, tone, notes = entries[i]
            lines.append(b",".join([split, b" ", channel, freq, mode, lockout, tone_on, tone, b" ", notes]))
        else:
            lines.append(b", ,,,,,,, ,")
    return b"".join(line + b"\r\n" for line in lines)


def channels_of(data):
    """Our memory file read back: index -> the eight fields."""
    table = {}
    for i, line in enumerate(data.split(b"\r\n")[:100]):
        f = line.split(b",")
        if f[2]:
            table[i] = (f[0], f[2], f[3], f[4], f[5], f[6], f[7], f[9])
    return table


def load_chirp(name):
    radio = generic_csv.CSVRadio(path(name))
    return radio, {m.number: m for m in radio.get_memories() if not m.empty}


# 1. Our export, read by CHIRP.
ours = memory_file({
    0: (b"0", b"00", b"00001830000", b"3", b"0", b"0", b"01", b"160 m CW"),
    5: (b"0", b"05", b"00014195000", b"2", b"1", b"0", b"01", b"DX window"),
    12: (b"0", b"12", b"00029620000", b"4", b"0", b"0", b"08", b"repeater"),
    13: (b"1", b"12", b"00029520000", b"4", b"0", b"1", b"08", b"repeater"),
    14: (b"0", b"13", b"00003650000", b"1", b"0", b"0", b"01", b"Gr\x81\xe1e aus K\x94ln"),
    20: (b"0", b"20", b"00029600000", b"4", b"0", b"1", b"12", b"FM calling"),
    99: (b"0", b"99", b"00021080000", b"6", b"0", b"0", b"38", b""),
})
with open(path("evening.str"), "wb") as f:
    f.write(ours)
status, out, err = run("--export-csv", "evening.str")
check(status == 0, "--export-csv exits 0, not %d: %s" % (status, err))
with open(path("evening.csv"), "wb") as f:
    f.write(out)
radio, memories = load_chirp("evening.csv")
check(radio.errors == [], "CHIRP refuses rows of our export: %s" % radio.errors)
expected = {
    # number: freq, mode, duplex, offset, tmode, rtone, skip, comment
    0: (1830000, "CW", "", 0, "", None, "", "160 m CW"),
    5: (14195000, "USB", "", 0, "", None, "S", "DX window"),
    12: (29620000, "FM", "split", 29520000, "Tone", 88.5, "", "repeater"),
    13: (3650000, "LSB", "", 0, "", None, "", "Grüße aus Köln"),
    20: (29600000, "FM", "", 0, "Tone", 100.0, "", "FM calling"),
    99: (21080000, "FSK", "", 0, "", None, "", ""),
}
check(sorted(memories) == sorted(expected), "CHIRP finds channels %s" % sorted(memories))
for number, want in expected.items():
    m = memories.get(number)
    if m is None:
        continue
    got = (m.freq, m.mode, m.duplex, m.offset, m.tmode, m.rtone if m.tmode else None, m.skip, m.comment)
    check(got == want, "channel %d in CHIRP: %s, not %s" % (number, got, want))

# CHIRP saves what it read; that comes back as the same memory file.
radio.save(path("chirp-saved.csv"))
status, out, err = run("--import-csv", "chirp-saved.csv", "back.str")
check(status == 0, "--import-csv of CHIRP's save exits 0, not %d: %s" % (status, err))
with open(path("back.str"), "rb") as f:
    check(f.read() == ours, "memory file -> CSV -> CHIRP -> memory file is not the same bytes")

# 2. A CSV written by CHIRP's driver, with channels the radio cannot hold.
radio = generic_csv.CSVRadio(None)
radio.erase_memory(0)


def memory(number, freq, mode, **fields):
    m = chirp_common.Memory()
    m.number, m.freq, m.mode = number, freq, mode
    for name, value in fields.items():
        setattr(m, name, value)
    radio.set_memory(m)


memory(1, 146520000, "FM", comment="2 m calling")                        # refused: 2 m
memory(2, 14195000, "USB", comment="Grüße")                                # kept
memory(3, 29600000, "NFM")                                                 # refused: NFM
memory(4, 29620000, "FM", tmode="DTCS", dtcs=23)                           # refused: DTCS
memory(5, 7050000, "LSB", skip="S", name="NET")                            # kept, Name as notes
memory(6, 29620000, "FM", duplex="split", offset=29520000, tmode="Tone", rtone=88.5)  # kept
memory(7, 50125000, "USB")                                                 # refused: 6 m
memory(8, 3573000, "RTTY", rtone=69.3)                                     # kept; the tone is not used
memory(9, 7000000, "CW", tmode="TSQL", ctone=100.0)                        # refused: tone squelch
memory(10, 10100000, "CW", duplex="off")                                   # kept as simplex, said
memory(11, 28500000, "AM", tmode="Tone", rtone=94.8)                       # kept
radio.save(path("chirp.csv"))
with open(path("chirp.csv"), newline="", encoding="utf-8") as f:
    line_of = {int(row[0]): n for n, row in enumerate(csv.reader(f), start=1) if n > 1}
status, out, err = run("--import-csv", "chirp.csv", "from-chirp.str")
check(status == 3, "--import-csv of CHIRP's file exits 3, not %d" % status)
for number in (1, 3, 4, 7, 9):
    check(":%d: " % line_of[number] in err and "left out" in err,
          "the refusal of CHIRP's memory %d (line %d) is not named: %s" % (number, line_of[number], err))
check(":%d: Duplex \"off\"" % line_of[10] in err, "Duplex off is not said: %s" % err)
check(err.count("left out") == 5, "five rows are left out, not: %s" % err)
with open(path("from-chirp.str"), "rb") as f:
    table = channels_of(f.read())
# A tone CHIRP carries (88.5 Hz unless set) keeps its number but is not on.
kept = {
    2: (b"0", b"02", b"00014195000", b"2", b"0", b"0", b"08", "Grüße".encode("cp437")),
    5: (b"0", b"05", b"00007050000", b"1", b"1", b"0", b"08", b"NET"),
    6: (b"0", b"06", b"00029620000", b"4", b"0", b"0", b"08", b""),
    7: (b"1", b"06", b"00029520000", b"4", b"0", b"1", b"08", b""),
    8: (b"0", b"08", b"00003573000", b"6", b"0", b"0", b"01", b""),
    10: (b"0", b"10", b"00010100000", b"3", b"0", b"0", b"08", b""),
    11: (b"0", b"11", b"00028500000", b"5", b"0", b"1", b"10", b""),
}
check(table == kept, "the kept rows are not right:\n%s\n%s" % (table, kept))

# ... and back out to CHIRP: the same memories as CHIRP wrote them.
status, out, err = run("--export-csv", "from-chirp.str")
check(status == 0, "--export-csv of the import exits 0, not %d: %s" % (status, err))
with open(path("again.csv"), "wb") as f:
    f.write(out)
original = {m.number: m for m in radio.get_memories() if not m.empty}
_, again = load_chirp("again.csv")
check(sorted(again) == [2, 5, 6, 8, 10, 11], "CHIRP finds channels %s after the round trip" % sorted(again))
for number, m in again.items():
    o = original[number]
    want = (o.freq, o.mode, "" if o.duplex == "off" else o.duplex, o.offset if o.duplex == "split" else 0,
            o.tmode, o.rtone if o.tmode else None, o.skip, o.comment or o.name)
    got = (m.freq, m.mode, m.duplex, m.offset, m.tmode, m.rtone if m.tmode else None, m.skip, m.comment)
    if o.mode == "RTTY":
        want = (want[0], "FSK") + want[2:]
    check(got == want, "memory %d after the round trip: %s, not %s" % (number, got, want))

tool.finish("CHIRP reads every channel we write, and we read what CHIRP writes")
