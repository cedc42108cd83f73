#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A bench for trying WSJT-X, fldigi and tlf on the rig server by hand: the
# simulated radio paced like the real 4800-baud link, the program on it in a
# tmux session with its rig server, and a proxy in front of the server that
# writes every protocol line with the time. Each client gets its own home
# with a configuration pointing at the proxy, so nothing of yours is touched.
#
# Usage: scripts/rig_clients.sh [DIR] [PORT]   (default /tmp/rig-clients, 24532)
#        scripts/rig_clients.sh stop
# Then, with a display (or under `Xvfb :57 &` and DISPLAY=:57):
#   HOME=DIR/wsjtx wsjtx          WSJT-X (needs a sound device; see below)
#   HOME=DIR/fldigi fldigi        fldigi
#   (cd DIR/tlf && tlf)           tlf, in a terminal of at least 80x25
# and watch DIR/protocol.log (the clients' lines, `>` in and `<` out) and
# DIR/radio.trace (what reached the radio). `tmux -L rig-clients attach`
# shows the program's screen. Without a sound card WSJT-X needs PulseAudio
# with a null sink (`pulseaudio --start`, `pactl load-module module-null-sink
# sink_name=nullsink`); its configuration names that sink.
# WSJT-X, fldigi and tlf are not needed by the tests; `scripts/deps.sh
# trials` installs them.
# scripts/rig_trials.sh drives these programs and more (JS8Call, grig,
# gpredict, CQRLOG) by itself, one command per program, against this
# program and side by side against rigctld, and sums up each run.
set -euo pipefail
socket=rig-clients
if [[ ${1:-} == stop ]]; then
  tmux -L "$socket" kill-server 2> /dev/null || true
  exit 0
fi
dir=$(realpath -m "${1:-/tmp/rig-clients}")
port=${2:-24532}
proxy_port=$((port + 1))
root=$(cd "$(dirname "$0")/.." && pwd)
for program in "$root/build/veltrano" "$root/build/ts850sim"; do
  [[ -x $program ]] || { echo "$program is missing: run make build" >&2; exit 1; }
done
command -v tmux > /dev/null || { echo "tmux is needed" >&2; exit 1; }
mkdir -p "$dir/wsjtx/.config" "$dir/fldigi/.fldigi" "$dir/tlf"

cat > "$dir/wsjtx/.config/WSJT-X.ini" << EOF
[Configuration]
MyCall=N0CALL
MyGrid=JO62
Rig=Hamlib NET rigctl
CATNetworkPort=127.0.0.1:$proxy_port
PTTMethod=PTT_method_CAT
DataMode=data_mode_USB
SplitMode=split_mode_emulate
Polling=1
SoundInName=nullsink.monitor
SoundOutName=nullsink
EOF

cat > "$dir/fldigi/.fldigi/fldigi_def.xml" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<FLDIGI_DEFS>
<FLDIGI_VERSION>4.1.23</FLDIGI_VERSION>
<MYCALL>N0CALL</MYCALL>
<CHKUSEHAMLIBIS>1</CHKUSEHAMLIBIS>
<CHKUSERIGCATIS>0</CHKUSERIGCATIS>
<HAMRIGNAME>NET rigctl</HAMRIGNAME>
<HAMRIGMODEL>2</HAMRIGMODEL>
<HAMRIGDEVICE>127.0.0.1:$proxy_port</HAMRIGDEVICE>
<HAMLIBCMDPTT>1</HAMLIBCMDPTT>
<HAMLIBTIMEOUT>500</HAMLIBTIMEOUT>
<HAMLIBRETRIES>2</HAMLIBRETRIES>
</FLDIGI_DEFS>
EOF

cat > "$dir/tlf/logcfg.dat" << EOF
CALL=N0CALL
CONTEST=qso
LOGFILE=test.log
RADIO_CONTROL
RIGMODEL=2
RIGPORT=127.0.0.1:$proxy_port
EOF

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s radio -n sim \
  "'$root/build/ts850sim' --link '$dir/radio' --trace > '$dir/radio.trace' 2>&1"
for _ in $(seq 50); do
  [[ -e $dir/radio ]] && break
  sleep 0.1
done
tmux -L "$socket" new-window -d -t radio -n program \
  "cd '$dir' && '$root/build/veltrano' --no-config --com1 '$dir/radio' --rig-server 127.0.0.1:$port; sleep 600"
# The proxy (the trial bench's) writes each protocol line with the time.
tmux -L "$socket" new-window -d -t radio -n proxy "python3 '$root/scripts/rig_trials/proxy.py' $proxy_port $port '$dir/protocol.log'"
# The title screen asks for the port; it throws away keys typed before it asks.
for _ in $(seq 100); do
  tmux -L "$socket" capture-pane -p -t radio:program | grep -q "VFO A" && break
  tmux -L "$socket" send-keys -t radio:program 1
  sleep 0.3
done
echo "radio screen: tmux -L $socket attach -t radio:program"
echo "rig server: 127.0.0.1:$port; clients are set up for the proxy on 127.0.0.1:$proxy_port"
echo "protocol lines: $dir/protocol.log; the radio's traffic: $dir/radio.trace"
echo "stop everything: $0 stop"
