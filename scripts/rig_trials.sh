#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Trials of the real client programs on a rig server: the program's own, and
# side by side Hamlib's `rigctld -m 2009` and `rigctld -m 2009 -o`, each on a
# simulated TS-850 of its own at 4800 baud. A proxy in front of the server
# writes every protocol line with the time; the radio's traffic is written
# with the time as well. Each client runs in a home of its own with its
# configuration pointing at the proxy, under a private Xvfb (or, for tlf, a
# private tmux server), and is driven by xdotool or send-keys as a person
# would: nothing of yours is touched, and every process started is ended.
#
# Usage: scripts/rig_trials.sh [OPTION]... CLIENT [SERVER]...
#   CLIENT   wsjtx-rig   WSJT-X, split "Rig": 20 -> 40 -> 20 m, Tune on each
#            wsjtx-fake  WSJT-X, split "Fake It": the same
#            js8call     JS8Call, split "Rig", the radio in split: Tune
#            fldigi      fldigi, timeout 200 ms: QSYs clicked on its dial,
#                        by its wheel and QSY button, a mode, TUNE (a typed
#                        QSY cannot be driven: see rig_trials/fldigi.sh)
#            tlf         tlf in tmux: a typed frequency, band up and down,
#                        :SSB and :CW
#            grig        grig: each control, and its S-meter
#            gpredict    gpredict: Doppler tuning (145.890 MHz through a
#                        131 MHz LO, so 14.890 MHz on the radio)
#            cqrlog      CQRLOG: band and mode buttons, a QSO logged and
#                        read back from its database
#            rigctl      `rigctl -m 2` lines as the README shows them, and
#                        Hamlib's own client in split (python3-hamlib)
#            all         every client above, one after the other
#   SERVER   veltrano    the program's rig server (--veltrano PATH)
#            rigctld     rigctld -m 2009
#            rigctld-o   rigctld -m 2009 -o (Hamlib's VFO mode)
#            (default: all three, one after the other)
#   --veltrano PATH  the program to try (default build/veltrano)
#   --sim PATH       the simulated radio (default build/ts850sim)
#   --out DIR        where the runs go (default /tmp/rig-trials); each run
#                    in DIR/CLIENT/SERVER, made afresh
#   --extra ARGS     more arguments for the program (one word list), such as
#                    a mode of its rig server to try
#   --limit SECONDS  end a run that takes longer (default 240)
#   --keep           keep what is big in the client's home (CQRLOG's databases,
#                    some 120 MB) instead of removing it at the end
#
# A run takes 15 s (rigctl) to 110 s (grig) and is ended after --limit
# seconds whatever happens; the simulated radio, the server, the proxy,
# Xvfb, tmux and the client (with what it started, such as CQRLOG's MySQL
# server or WSJT-X's jt9) are ended with it. Runs of different clients may
# go at once; two WSJT-X runs or two CQRLOG runs may not. Each run leaves
# DIR/CLIENT/SERVER/ with
#   summary.txt     what the client sent and was answered, what changed on the
#                   radio, each transmission and where it was, sets sent
#                   three times, errors (scripts/rig_trials/analyze.py)
#   protocol.log    every protocol line, `>` from the client, `<` answered
#   radio.trace     the radio's traffic with the time
#   screens.log     the program's screen each time it changed (veltrano)
#   windows.log     the client's windows by title, each time they changed
#   shots/*.png     screenshots at each step (look at them for errors)
#   steps.log       what the driver did and when
#   client.log, server.log  their output
# Needs: tmux, Xvfb, xdotool, ImageMagick's import, rigctld, python3 and
# the client programs, none of them needed by a build or a test: as root
# `scripts/deps.sh trials` installs them all.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
veltrano=$root/build/veltrano
sim=$root/build/ts850sim
out=/tmp/rig-trials
extra=()
limit=240
keep=0
while [[ ${1:-} == --* ]]; do
  case $1 in
    --veltrano) veltrano=$(realpath "$2"); shift 2 ;;
    --sim) sim=$(realpath "$2"); shift 2 ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --extra) read -ra extra <<< "$2"; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
client=${1:?"usage: $0 [OPTION]... CLIENT [SERVER]... (see its opening lines)"}
shift
servers=("$@")
[[ ${#servers[@]} -eq 0 ]] && servers=(veltrano rigctld rigctld-o)
clients=(wsjtx-rig wsjtx-fake js8call fldigi tlf grig gpredict cqrlog rigctl)
if [[ $client == all ]]; then
  for c in "${clients[@]}"; do
    args=(--veltrano "$veltrano" --sim "$sim" --out "$out" --limit "$limit")
    [[ ${#extra[@]} -gt 0 ]] && args+=(--extra "${extra[*]}")
    "$0" "${args[@]}" "$c" "${servers[@]}"
  done
  exit 0
fi
driver=$here/rig_trials/${client%%-*}.sh
[[ -f $driver ]] || { echo "no such client: $client (one of: ${clients[*]} all)" >&2; exit 2; }
for s in "${servers[@]}"; do
  case $s in veltrano | rigctld | rigctld-o) ;; *) echo "no such server: $s" >&2; exit 2 ;; esac
done
for program in "$veltrano" "$sim"; do
  [[ -x $program ]] || { echo "$program is missing: run make build" >&2; exit 1; }
done

for server in "${servers[@]}"; do
  run=$out/$client/$server
  rm -rf "$run"
  mkdir -p "$run/shots" "$run/home"
  echo "== $client on $server: $run"
  # Each run in a bash of its own, so that its clean-up always runs, and
  # bounded in time as a whole.
  timeout -k 10 "$limit" env RUN="$run" CLIENT="$client" CLIENT_DRIVER="${driver##*/}" SERVER="$server" VELTRANO="$veltrano" SIM="$sim" \
    EXTRA="${extra[*]}" KEEP="$keep" HERE="$here/rig_trials" bash "$here/rig_trials/run.sh"
  status=$?
  [[ $status -eq 124 ]] && echo "the run was ended after $limit s" | tee -a "$run/steps.log"
  python3 "$here/rig_trials/analyze.py" "$run" > "$run/summary.txt" 2>&1
  grep -E "^== (transmissions|at the end|lines answered|frequencies written|frequency sets written)|SENT 3 TIMES|three or more" \
    "$run/summary.txt" | sed 's/^/   /'
done
