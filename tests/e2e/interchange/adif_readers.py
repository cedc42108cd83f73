# SPDX-License-Identifier: GPL-3.0-or-later
"""What veltrano --export-adif writes, read by programs other than ours:
TQSL's converter library (Debian's trustedqsl, the one LoTW uploads go
through) and an ADIF reader written here from ADIF's own rules; the ADX form
by Python's XML parser.

Run with Debian's /usr/bin/python3:  adif_readers.py PATH/TO/veltrano
TQSL's checks of call, band, mode, date and time are made through its
library when it loads; where it does not, the reader here makes the same
checks, and the test says so.
"""
import ctypes
import datetime
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from tool_check import ToolCheck

tool = ToolCheck(sys.argv[1], {"TZ": "America/Chicago"})
check, path, run = tool.check, tool.path, tool.run
work = tool.work




# ADIF's rules: a header (text up to <EOH>), then fields <NAME:LENGTH[:TYPE]>
# followed by exactly LENGTH bytes, a record ended by <EOR>; names are not
# case sensitive.
FIELD = re.compile(rb"<([A-Za-z0-9_]+)(?::(\d+)(?::[A-Za-z])?)?>")


def read_adi(data):
    header, records, current = {}, [], {}
    at, in_header = 0, not data.startswith(b"<")
    while True:
        m = FIELD.search(data, at)
        if not m:
            break
        name = m.group(1).decode("ascii").upper()
        at = m.end()
        if name == "EOH":
            header, current, in_header = current, {}, False
            continue
        if name == "EOR":
            records.append(current)
            current = {}
            continue
        length = int(m.group(2))
        current[name] = data[at:at + length]
        at += length
    check(not in_header, "the ADI has no <EOH>")
    return header, records


BANDS = {"2190m": (0.1357, 0.1378), "630m": (0.472, 0.479), "560m": (0.501, 0.504), "160m": (1.8, 2.0),
         "80m": (3.5, 4.0), "60m": (5.06, 5.45), "40m": (7.0, 7.3), "30m": (10.1, 10.15), "20m": (14.0, 14.35),
         "17m": (18.068, 18.168), "15m": (21.0, 21.45), "12m": (24.89, 24.99), "10m": (28.0, 29.7)}
MODES = {"SSB": {"LSB", "USB"}, "CW": set(), "FM": set(), "AM": set(), "RTTY": set()}
CALL = re.compile(r"^[A-Z0-9]+(/[A-Z0-9]+)*$")


def record_problem(r):
    """The checks TQSL's converter makes, and ADIF's rules for the values."""
    text = {k: v.decode("ascii", "replace") for k, v in r.items()}
    call = text.get("CALL", "").upper()
    if not (CALL.match(call) and len(call) >= 3 and re.search("[A-Z]", call) and re.search("[0-9]", call)):
        return "Invalid amateur CALL (%s)" % call
    try:
        date = datetime.datetime.strptime(text["QSO_DATE"] + text["TIME_ON"], "%Y%m%d%H%M%S")
    except (KeyError, ValueError) as e:
        return "date or time: %s" % e
    if date.year < 1930:
        return "QSO_DATE %s before 1930" % text["QSO_DATE"]
    band = text.get("BAND", "")
    if band not in BANDS:
        return "Invalid BAND (%s)" % band
    low, high = BANDS[band]
    if "FREQ" in text and not low <= float(text["FREQ"]) <= high:
        return "FREQ %s outside %s" % (text["FREQ"], band)
    mode = text.get("MODE", "")
    if mode not in MODES or ("SUBMODE" in text and text["SUBMODE"] not in MODES[mode]):
        return "Invalid MODE (%s %s)" % (mode, text.get("SUBMODE", ""))
    return None


def tqsl_verdicts(adi_path):
    """Each record's verdict by TQSL's converter, or None where it cannot load.
    With no callsign certificate the converter stops every record that passes
    its field checks at the certificate (error 33, "no valid callsign
    certificate"), and every other one at the field it refuses."""
    try:
        lib = ctypes.CDLL("/usr/lib/trustedqsl/libtqsllib.so")
    except OSError as e:
        print("TQSL's library cannot be loaded (%s): its checks are made by the reader here" % e)
        return None
    os.environ["HOME"] = work  # TQSL keeps its settings in ~/.tqsl
    lib.tqsl_getConverterGABBI.restype = ctypes.c_char_p
    lib.tqsl_getErrorString.restype = ctypes.c_char_p
    error = ctypes.c_int.in_dll(lib, "tQSL_Error")
    location, converter = ctypes.c_void_p(), ctypes.c_void_p()
    if lib.tqsl_init() or lib.tqsl_initStationLocationCapture(ctypes.byref(location)) or \
            lib.tqsl_beginADIFConverter(ctypes.byref(converter), adi_path.encode(), None, 0, location):
        print("TQSL's converter does not start: its checks are made by the reader here")
        return None
    verdicts = []
    first = lib.tqsl_getConverterGABBI(converter)  # the TQSL_IDENT record
    check(first is not None and first.startswith(b"<TQSL_IDENT"), "TQSL gives no ident record: %s" % first)
    for _ in range(1000):
        error.value = 0
        out = lib.tqsl_getConverterGABBI(converter)
        code, message = error.value, lib.tqsl_getErrorString().decode("utf-8", "replace")
        if out is None and code == 0:
            break  # the end of the file
        verdicts.append(None if code & 0xFFF == 33 else message)
    lib.tqsl_endConverter(ctypes.byref(converter))
    return verdicts


# The logbook: code page 437 text as the program writes it, with lines no
# logger takes among the good ones. TZ is America/Chicago, where 11-01-2026
# 01:30 comes twice.
good = [
    b"DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,Gr\x81\xe1e aus K\x94ln",
    b"K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,",
    b"EA8/ON4AA,21.074.00,FSK,01-02-2027,09:00:00,tu,\"quoted, note\"",
    b"W1AW,29.600.00,FM,03-04-2027,10:11:12,5/9,hand-edited Gr\xc3\xbc\xc3\x9fe",
    b"K9ABC,7.030.00,CW,07-01-2026,12:00:00,599,summer",
    b"W9XYZ,14.000.00,CW,11-01-2026,01:30:00,599,the repeated hour after summer",
    b"K9ABC,7.030.00,CW,12-01-2026,12:00:00,599,winter",
    b"W9XYZ,14.000.00,CW,11-01-2026,01:30:00,599,the repeated hour after winter",
]
bad = {
    b"DL2ABC,14.250.00,USB,02-30-2026,21:05:09,59,": "02-30-2026",
    b"DL2ABC,14.250.00,USB,04-31-2026,21:05:09,59,": "04-31-2026",
    b"DL2ABC,14.250.00,USB,00-10-2026,21:05:09,59,": "00-10-2026",
    b"DL2ABC,14.250.00,USB,12-20-1899,21:05:09,59,": "1930",
    b"DL2ABC,14.250.00,TUNE,12-20-2026,21:05:09,59,": "TUNE",
    b"DL2ABC,14.250.00,?,12-20-2026,21:05:09,59,": "\"?\"",
    b"DL2ABC,14.195,USB,12-20-2026,21:05:09,59,": "14.195",
}
lines = good[:2] + list(bad) + good[2:] + [good[1]] * 2  # two repeats of a contact
with open(path("logbook.lgb"), "wb") as f:
    f.write(b"\xef\xbb\xbf" + b"".join(line + b"\r\n" for line in lines))

status, adi, err = run("--export-adif")
check(status == 3, "--export-adif exits 3 with lines left out, not %d" % status)
for number, line in enumerate(lines, start=1):
    if line in bad:
        check("logbook.lgb:%d: " % number in err and bad[line] in err,
              "line %d (%s) is not named: %s" % (number, line, err))
check("2 repeated contacts left out" in err, "the repeats are not counted: %s" % err)
check(all(0x20 <= b < 0x7f or b == 0x0a for b in adi), "the ADI holds bytes beyond ASCII")
with open(path("contacts.adi"), "wb") as f:
    f.write(adi)

header, records = read_adi(adi)
check(header.get("ADIF_VER") == b"3.1.4", "ADIF_VER is %s" % header.get("ADIF_VER"))
check(b"logbook.lgb" in adi[:adi.find(b"<")], "the header's comment does not name logbook.lgb")
check(len(records) == len(good), "%d records, not %d" % (len(records), len(good)))
for r in records:
    problem = record_problem(r)
    check(problem is None, "record %s: %s" % (r, problem))
if len(records) == len(good):
    check(records[0]["CALL"] == b"DL1ABC", "the byte-order mark is in CALL: %s" % records[0]["CALL"])
    check(records[0]["COMMENT"] == b"Gruesse aus Koeln", "COMMENT is %s" % records[0]["COMMENT"])
    check(records[3]["COMMENT"] == b"hand-edited Gruesse", "COMMENT is %s" % records[3]["COMMENT"])
    check(records[5]["TIME_ON"] == records[7]["TIME_ON"] == b"063000",
          "the repeated hour reads %s and %s" % (records[5]["TIME_ON"], records[7]["TIME_ON"]))
    check(records[6]["TIME_ON"] == b"180000", "winter noon reads %s" % records[6]["TIME_ON"])
check(err.count("repeats when summer time ends") == 2, "the repeated hour is not said twice: %s" % err)

verdicts = tqsl_verdicts(path("contacts.adi"))
if verdicts is not None:
    check(len(verdicts) == len(records), "TQSL reads %d records, not %d" % (len(verdicts), len(records)))
    for r, verdict in zip(records, verdicts):
        check(verdict is None, "TQSL refuses %s: %s" % (r.get("CALL"), verdict))
    # The same converter does refuse what the export now leaves out.
    with open(path("refused.adi"), "wb") as f:
        f.write(b"x <EOH>\n<CALL:6>DL2ABC <QSO_DATE:8>20261220 <TIME_ON:6>210509 <BAND:3>20m <EOR>\n"
                b"<CALL:9>\xef\xbb\xbfDL2ABC <QSO_DATE:8>20261220 <TIME_ON:6>210509 <BAND:3>20m <MODE:2>CW <EOR>\n")
    refused = tqsl_verdicts(path("refused.adi"))
    check(refused is not None and len(refused) == 2 and None not in refused,
          "TQSL takes a record without MODE or with a byte-order mark in CALL: %s" % refused)

# ADX: the same records in XML, the note with its letters in COMMENT_INTL.
status, _, err = run("--export-adif", "--output", "contacts.adx")
check(status == 3, "--output contacts.adx exits 3, not %d" % status)
root = ElementTree.parse(path("contacts.adx")).getroot()
adx = root.findall("./RECORDS/RECORD")
check(root.tag == "ADX" and root.find("./HEADER/ADIF_VER").text == "3.1.4", "ADX header is wrong")
check(len(adx) == len(good), "%d ADX records, not %d" % (len(adx), len(good)))
if adx:
    check(adx[0].find("COMMENT").text == "Gruesse aus Koeln", "ADX COMMENT is %s" % adx[0].find("COMMENT").text)
    check(adx[0].find("COMMENT_INTL").text == "Grüße aus Köln",
          "ADX COMMENT_INTL is %s" % adx[0].find("COMMENT_INTL").text)

# The edges: a directory, a full disk, a wrong offset.
os.mkdir(path("a-directory"))
status, _, err = run("--export-adif", "a-directory")
check(status == 1 and "directory" in err, "--export-adif DIR: %d %s" % (status, err))
status, _, err = run("--export-csv", "a-directory")
check(status == 1 and "directory" in err, "--export-csv DIR: %d %s" % (status, err))
with open("/dev/full", "wb") as full:
    status, _, err = run("--export-adif", stdout=full)
check(status == 1 and "could not be written" in err, "> /dev/full: %d %s" % (status, err))
status, _, err = run("--export-adif", "--utc-offset", "noon")
check(status == 2 and "--utc-offset" in err, "--utc-offset noon: %d %s" % (status, err))

tool.finish("TQSL%s and an ADIF reader take every record; every line they would refuse is named"
      % ("" if verdicts is not None else "'s checks"))
