#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sums up one trial run: what the client sent and was answered, what reached
the radio, where the radio transmitted.

Usage: analyze.py RUN_DIR

Reads RUN_DIR/protocol.log (the proxy's lines) and RUN_DIR/radio.trace (the
simulated radio's traffic, each line with its time) and prints:
  - every protocol line the clients sent, counted, with the answers' RPRT
    codes and the time to the first answer line;
  - each set line with its answer, and every run of the same set sent two or
    more times in a row ("SENT 3 TIMES" from three on);
  - every command that changed the radio, and each transmission with the
    frequency and mode the radio transmitted on, against what the clients
    had set for that VFO;
  - frequencies written to the radio that no client line asked for (the
    radio tunes in 10 Hz steps, so within 10 Hz counts as asked);
  - whether the radio was still transmitting at the end of the trace.
"""
import ast
import collections
import re
import statistics
import sys

MODES = {"0": "?", "1": "LSB", "2": "USB", "3": "CW", "4": "FM", "5": "AM", "6": "FSK", "7": "CW-R", "9": "FSK-R"}
SOURCES = {"0": "A", "1": "B", "2": "MEM"}
# The rigctld protocol's set commands (short and long forms).
SETS = {
    "F": "set_freq", "M": "set_mode", "V": "set_vfo", "S": "set_split_vfo", "I": "set_split_freq",
    "X": "set_split_mode", "K": "set_split_freq_mode", "T": "set_ptt", "J": "set_rit", "Z": "set_xit",
    "L": "set_level", "U": "set_func", "G": "vfo_op", "E": "set_mem", "H": "set_channel", "P": "set_parm",
    "R": "set_rptr_shift", "O": "set_rptr_offs", "C": "set_ctcss_tone", "N": "set_ts", "B": "set_bank",
    "Y": "set_ant", "w": "send_cmd", "W": "send_cmd_rx", "b": "send_morse",
}
VFO_WORDS = {"VFOA": "A", "VFOB": "B", "MAIN": "A", "SUB": "B", "CURRVFO": "curr", "VFO": "curr", "MEM": "MEM",
             "TX": "tx", "RX": "curr", "MAINA": "A", "SUBA": "B"}


def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


class Clock:
    """Times of day as seconds from the first one, across midnight."""

    def __init__(self):
        self.first = None

    def __call__(self, stamp):
        t = seconds(stamp)
        if self.first is None:
            self.first = t
        if t < self.first - 43200:
            t += 86400
        return t - self.first


def read_protocol(path, clock):
    """[(time, connection, direction, text)], direction '>' sent, '<' answered."""
    entries = []
    pattern = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) #(\d+) ([<>]) (b['\"].*?['\"])( \(no end of line.*\))?$")
    for raw in open(path, errors="replace"):
        m = pattern.match(raw.rstrip("\n"))
        if not m:
            continue
        text = ast.literal_eval(m.group(4)).decode(errors="replace")
        entries.append((clock(m.group(1)), int(m.group(2)), m.group(3), text))
    return entries


def read_trace(path, clock):
    """[(time, direction, command)], direction 'pc' or 'radio', each command
    up to and with its ';'."""
    commands = []
    pending = {"pc": "", "radio": ""}
    pattern = re.compile(r'^(\d\d:\d\d:\d\d\.\d+) (pc -> radio|radio -> pc)  "(.*)"$')
    for raw in open(path, errors="replace"):
        m = pattern.match(raw.rstrip("\n"))
        if not m:
            continue
        who = "pc" if m.group(2).startswith("pc") else "radio"
        text = re.sub(r"\\x([0-9A-F]{2})", lambda x: chr(int(x.group(1), 16)), m.group(3))
        pending[who] += text
        while ";" in pending[who]:
            command, _, pending[who] = pending[who].partition(";")
            commands.append((clock(m.group(1)), who, command.strip() + ";"))
    return commands


def command_word(line):
    """The command of a protocol line: the short letter or the long name,
    without the extended-protocol prefix."""
    text = line.strip()
    if text[:1] in "+;|,":
        text = text[1:]
    if re.fullmatch(r"[a-z]{2,}", text) and text not in READ_LINES:
        return text  # several reads on one line, such as "fmv"
    if text.startswith("\\"):
        return text[1:].split()[0] if len(text) > 1 else "\\"
    return text[:1] if text else ""


def is_set(word):
    return word in SETS or word.startswith("set_") or word in SETS.values() or word in ("send_cmd", "vfo_op")


# Lines of the answer to a read in the default protocol (one a value, two
# for mode and passband and the like); a line of reads such as "fmv" gets
# the sum.
READ_LINES = {"m": 2, "s": 2, "x": 2, "get_mode": 2, "get_split_vfo": 2, "get_lock_mode": 2,
              "dump_state": 10**6, "dump_caps": 10**6}


def answer_lines(line):
    text = line.strip()
    if re.fullmatch(r"[a-z]+", text) and len(text) > 1 and text not in READ_LINES:
        return sum(READ_LINES.get(ch, 1) for ch in text)
    return READ_LINES.get(command_word(text), 1)


def numbers(line):
    return [float(x) for x in re.findall(r"(?<![A-Za-z])[-+]?\d+(?:\.\d+)?", line)]


def vfo_named(line):
    for token in line.split()[1:]:
        if token.upper() in VFO_WORDS:
            return VFO_WORDS[token.upper()]
    return None


def main():
    run = sys.argv[1]
    clock = Clock()
    try:
        trace = read_trace(f"{run}/radio.trace", clock)
    except FileNotFoundError:
        trace = []
    try:
        protocol = read_protocol(f"{run}/protocol.log", clock)
    except FileNotFoundError:
        protocol = []
    out = []
    say = out.append

    # ---- the clients' side
    connections = sorted({c for _, c, _, _ in protocol})
    say(f"== protocol: {len(connections)} connection(s), "
        f"{sum(1 for e in protocol if e[2] == '>')} lines sent")
    # Answers go to the lines in the order sent (a client may send the next
    # line before the answer to the one before): an RPRT line ends the
    # oldest set waiting, other lines go to the oldest read waiting, which
    # ends when it has as many lines as such a read gets.
    sent = []  # [time, connection, line, [answer lines], time to first answer]
    pending = collections.defaultdict(list)
    for t, c, d, text in protocol:
        if d == ">":
            for line in text.splitlines() or [""]:
                entry = [t, c, line, [], None]
                sent.append(entry)
                pending[c].append(entry)
            continue
        for answer in text.splitlines():
            waiting = pending[c]
            # A read that has some answer is done once a later line was sent
            # before this answer came (clients wait for an answer).
            while len(waiting) > 1 and waiting[0][3] and waiting[1][0] <= t:
                waiting.pop(0)
            if not waiting:
                if sent:
                    sent[-1][3].append(answer)
                continue
            if answer.startswith("RPRT"):
                target = next((e for e in waiting if is_set(command_word(e[2]))), waiting[0])
                # Reads before it that have their answer are done.
                while waiting and waiting[0] is not target and waiting[0][3]:
                    waiting.pop(0)
                waiting.remove(target)
            else:
                target = next((e for e in waiting if not is_set(command_word(e[2]))), waiting[0])
                if len(target[3]) + 1 >= answer_lines(target[2]):
                    waiting.remove(target)
            if target[4] is None:
                target[4] = t - target[0]
            target[3].append(answer)

    counts = collections.Counter()
    codes = collections.defaultdict(collections.Counter)
    latency = collections.defaultdict(list)
    for t, c, line, answer, delay in sent:
        word = command_word(line)
        counts[word] += 1
        for a in answer:
            m = re.match(r"RPRT (-?\d+)", a)
            if m:
                codes[word][m.group(1)] += 1
        if delay is not None:
            latency[word].append(delay * 1000)
    say("command   count  answers(RPRT code:count)   first answer ms min/p50/max")
    for word, n in counts.most_common():
        lat = latency[word]
        lat_text = f"{min(lat):.0f}/{statistics.median(lat):.0f}/{max(lat):.0f}" if lat else "-"
        rprt = " ".join(f"{k}:{v}" for k, v in sorted(codes[word].items())) or "(no RPRT)"
        say(f"{word:<16}{n:>5}  {rprt:<26} {lat_text}")
    distinct = collections.Counter(line for _, _, line, _, _ in sent)
    say("distinct lines sent (count  line):")
    for line, n in distinct.most_common(40):
        say(f"  {n:>5}  {line!r}")
    if len(distinct) > 40:
        say(f"  ... and {len(distinct) - 40} more")

    say("")
    say("== sets, in order (time s, #connection, line -> answer, ms)")
    sets = [e for e in sent if is_set(command_word(e[2]))]
    for t, c, line, answer, delay in sets[:400]:
        ms = f"{delay * 1000:.0f}" if delay is not None else "no answer"
        say(f"  {t:8.3f} #{c} {line!r} -> {' | '.join(answer)!r} {ms}")
    if len(sets) > 400:
        say(f"  ... {len(sets) - 400} more sets")
    errors = [e for e in sent if any(re.match(r"RPRT -\d", a) for a in e[3])]
    say(f"== lines answered with an error: {len(errors)}")
    for t, c, line, answer, delay in errors[:60]:
        say(f"  {t:8.3f} #{c} {line!r} -> {' | '.join(answer)!r}")
    unanswered = [e for e in sent if e[4] is None and e[2].strip()]
    say(f"== lines never answered: {len(unanswered)}")
    for t, c, line, answer, delay in unanswered[:20]:
        say(f"  {t:8.3f} #{c} {line!r}")

    # Runs of the same set line sent again and again.
    say("== the same set sent again in a row (runs of 2 or more)")
    repeats = 0
    run_line, run_times = None, []

    def close_run():
        nonlocal repeats
        if run_line is not None and len(run_times) >= 2:
            flag = "  SENT 3 TIMES OR MORE" if len(run_times) >= 3 else ""
            if len(run_times) >= 3:
                repeats += 1
            say(f"  {len(run_times)}x {run_line!r} at {', '.join(f'{x:.3f}' for x in run_times)}{flag}")

    for t, c, line, answer, delay in sets:
        key = line.strip()
        if key == run_line and t - run_times[-1] < 3:
            run_times.append(t)
        else:
            close_run()
            run_line, run_times = key, [t]
    close_run()
    say(f"  sets sent three or more times in a row: {repeats}")

    # ---- the radio's side
    say("")
    radio_writes = [(t, cmd) for t, who, cmd in trace if who == "pc"]
    say(f"== radio: {len(radio_writes)} commands to the radio, "
        f"{sum(1 for _, w, _ in trace if w == 'radio')} replies")
    state = {"A": 14195000, "B": 7050000, "modeA": "USB", "modeB": "LSB", "rx": "A", "tx": "A",
             "keyed": False}
    intended = {"A": None, "B": None}
    changes, transmissions, stray = [], [], []
    expect, elsewhere = [], []  # F and I lines and the VFO each meant; writes that went elsewhere
    key_start = None
    queries = re.compile(r"^(FA|FB|IF|MD|FL|ID|SM|AI|RM|PT|SL|SH|MC|AN|AG|RG|GT|PA|NB|VX|MG|SQ|PC|KS|TO|TN|"
                         r"MR\d?\s*\d*|FS|LK|RA|BY|SC|XT|RT|FR|FT|DI|IS|KY|SL|SH|PT|MF|VR)?;$")
    # A client's line goes before the radio's command of the same moment.
    events = [(e[0], "client", e[1], e[2]) for e in sets] + \
             [(t, "radio", who, cmd) for t, who, cmd in trace]
    events.sort(key=lambda e: e[0])

    def operating():
        src = state["tx"] if state["keyed"] else state["rx"]
        return src

    for t, kind, who, cmd in events:
        if kind == "client":
            word = command_word(cmd)
            nums = numbers(cmd)
            named = vfo_named(cmd)
            if word in ("F", "set_freq") and nums:
                target = state["rx"] if named in (None, "curr") else ("A" if named == "A" else "B"
                                                                      if named == "B" else state["rx"])
                intended[target] = nums[-1]
                expect.append((t, cmd, target, nums[-1]))
            elif word in ("I", "set_split_freq", "K", "set_split_freq_mode") and nums:
                hz = nums[0] if word in ("K", "set_split_freq_mode") else nums[-1]
                other = "B" if state["rx"] == "A" else "A"
                intended[state["tx"] if state["tx"] != state["rx"] else other] = hz
                expect.append((t, cmd, state["tx"] if state["tx"] != state["rx"] else other, hz))
            continue
        up = cmd.upper()
        if who == "radio":
            m = re.match(r"^F([AB])(\d{11});$", up)
            if m:
                state[m.group(1)] = int(m.group(2))
            m = re.match(r"^IF(\d{11}) {5}([+-]\d{4})(\d)(\d) (\d\d)(\d)(\d)(\d)(\d)(\d)", up)
            if m:
                src = SOURCES.get(m.group(8), "?")
                keyed = m.group(6) == "1"
                if not keyed:
                    state["rx"] = src
                    # The split field: the other VFO transmits, or this one.
                    if src in ("A", "B"):
                        state["tx"] = ("B" if src == "A" else "A") if m.group(10) == "1" else src
                    if src in ("A", "B"):
                        state[src] = int(m.group(1))
                        state["mode" + src] = MODES.get(m.group(7), "?")
            continue
        if queries.match(up):
            continue
        changes.append((t, cmd))
        m = re.match(r"^F([AB])(\d{11});$", up)
        if m:
            hz = int(m.group(2))
            state[m.group(1)] = hz
            stray.append((t, cmd, hz))
            # A write is right when some line of the last two seconds asked
            # for this frequency on this VFO (a split frequency on the
            # transmit VFO).
            asked = [e for e in expect if abs(e[3] - hz) < 10 and -0.5 <= t - e[0] < 2]
            if asked and all(e[2] != m.group(1) for e in asked):
                elsewhere.append((t, cmd, asked[-1]))
        elif re.match(r"^FR([012]);$", up):
            # The receive VFO's choice is the transmit VFO's as well (FT after it splits).
            state["rx"] = state["tx"] = SOURCES[up[2]]
        elif re.match(r"^FT([012]);$", up):
            state["tx"] = SOURCES[up[2]]
        elif re.match(r"^MD(\d);$", up):
            state["mode" + state["rx"]] = MODES.get(up[2], "?")
        elif up == "TX;" or up.startswith("TX"):
            if not state["keyed"]:
                state["keyed"] = True
                key_start = t
                src = state["tx"]
                hz = state.get(src)
                transmissions.append({"start": t, "end": None, "vfo": src, "hz": hz,
                                      "mode": state.get("mode" + src, "?"), "rx": state["rx"],
                                      "rx_hz": state.get(state["rx"]), "split": state["rx"] != state["tx"],
                                      "intended": intended.get(src), "dial": intended.get(state["rx"])})
        elif up == "RX;":
            if state["keyed"]:
                state["keyed"] = False
                transmissions[-1]["end"] = t

    say("== commands that changed the radio (time s, command)")
    shown = 0
    for t, cmd in changes:
        if shown >= 300:
            say(f"  ... {len(changes) - 300} more")
            break
        say(f"  {t:8.3f} {cmd}")
        shown += 1
    say(f"== transmissions: {len(transmissions)}")
    for x in transmissions:
        end = f"{x['end']:.3f}" if x["end"] is not None else "STILL KEYED AT THE END"
        where = f"VFO {x['vfo']} {x['hz']} {x['mode']}"
        split = f"split, receiving on VFO {x['rx']} {x['rx_hz']}" if x["split"] else "simplex"
        if x["intended"] is None:
            verdict = "no client set this VFO"
        elif abs(x["intended"] - (x["hz"] or 0)) >= 10:
            verdict = f"WRONG: the client last set this VFO to {x['intended']:.0f}"
        else:
            verdict = "where the client last set this VFO"
        # A transmission far from the frequency the client receives on (more
        # than an audio offset away) is on a frequency the client never meant.
        if x["dial"] is not None and x["hz"] is not None and abs(x["hz"] - x["dial"]) > 5000:
            verdict += f"; FAR FROM THE CLIENT'S DIAL ({(x['hz'] - x['dial']) / 1000:+.1f} kHz)"
        say(f"  {x['start']:8.3f}-{end}: {where} ({split}); {verdict}; "
            f"the client's last receive frequency {x['dial']}")
    # A frequency written is one a client asked for at most half a second
    # later (the proxy and the radio's trace are stamped apart).
    client_hz = [(e[0], h) for e in sets if command_word(e[2]) in
                 ("F", "I", "K", "set_freq", "set_split_freq", "set_split_freq_mode") for h in numbers(e[2])]
    stray = [(t, cmd) for t, cmd, hz in stray
             if not any(abs(hz - h) < 10 and ct <= t + 0.5 for ct, h in client_hz)]
    say(f"== frequencies written to the radio that no client line asked for: {len(stray)}")
    for t, cmd in stray[:20]:
        say(f"  {t:8.3f} {cmd}")
    say(f"== frequency sets written to another VFO than the line meant: {len(elsewhere)}")
    for t, cmd, e in elsewhere[:20]:
        say(f"  {t:8.3f} {cmd} for {e[1]!r} at {e[0]:.3f}, meant for VFO {e[2]}")
    say(f"== at the end of the trace the radio is {'TRANSMITTING' if state['keyed'] else 'receiving'}; "
        f"VFO A {state['A']} {state['modeA']}, VFO B {state['B']} {state['modeB']}, "
        f"receive {state['rx']}, transmit {state['tx']}")
    print("\n".join(out))


main()
