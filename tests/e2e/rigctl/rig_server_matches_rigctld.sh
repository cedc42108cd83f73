#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's rig server beside Hamlib's rigctld, each on a simulated
# TS-850 of its own: Hamlib's client (rigctl -m 2, "NET rigctl") gets the
# same answers, line for line, from both; the radio screen shows each change;
# two clients and the keyboard at once lose nothing; bad clients harm no one.
#
# Usage: rig_server_matches_rigctld.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when rigctl, rigctld or tmux is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=${1:?path to veltrano}
sim=${2:?path to ts850sim}
tmux_socket="rigsrv$$"
. "$here/rig_test_lib.sh"
require_tools rigctl rigctld tmux

start_sim "$work/ref" "$work/ref.trace" || exit 1
start_sim "$work/ours" "$work/ours.trace" || exit 1
ref_port=$(free_port)
rigctld -m 2009 -r "$work/ref" -s 4800 -t "$ref_port" > "$work/rigctld.log" 2>&1 &
pids+=($!)
our_port=$(free_port)
tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio \
  "cd '$work' && '$veltrano' --com1 '$work/ours' --rig-server $our_port; sleep 30"
wait_port "$ref_port" || { cat "$work/rigctld.log"; exit 1; }
wait_port "$our_port" || { screen; exit 1; }

check_screen() {  # check_screen LABEL TEXT
  if wait_screen "$2"; then echo "ok    screen: $1"; else
    echo "FAIL  screen: $1: '$2' not shown"
    screen
    failures=$((failures + 1))
  fi
}

choose_port_1 || { echo "the radio screen did not come up"; screen; exit 1; }
sleep 1

# The protocol itself, line by line (protocol_lines.txt): plain, extended
# and separated answers, and the errors rigctld gives; first, on the radios
# as they start, as in the recording. rigctld keeps what it read from the
# radio for a moment, so lines are a little apart.
compare_protocol_lines "$here/protocol_lines.txt" "$ref_port" "$our_port" 0x0

# rigctl sessions against each server (both, in rig_test_lib.sh).
both f m v t s j z i
both l STRENGTH
both F 14200000 f
check_screen "VFO A on 14.200.00" "VFO A  -  14.200.00"
both M CW 500 m
check_screen "CW" "14.200.00              CW"
both M USB 2700 m
both V VFOB v f
check_screen "VFO B in use" "► VFO B"
both V VFOA v f
both S 1 VFOB s i
check_screen "split" "SPLIT"
both I 7010000 i
# WSJT-X's split on the radio: the transmit VFO's mode, then split off on
# the VFO in use, as Hamlib's own set_split_vfo ends it.
both X USB 2700 x
both K 7012000 USB 2700 i
both S 0 currVFO
both S 1 VFOB s
both S 0 VFOA s
both M usb 2700 m
both V Sub v
both V Main v
both J 500 j
check_screen "RIT +0.50" "+0.50 KHZ"
both J 0
both Z -300 z
check_screen "XIT" "XIT"
both Z 0
both T 1 t
check_screen "transmitting" "XMIT"
both T 0 t
check_screen "receiving" "RCVE"
both F 7074000 M USB 2700 f m

# Two clients and the keyboard at once: one reads the frequency ten times a
# second, the other sets it ten times, while keys are typed.
(
  exec 4<> "/dev/tcp/127.0.0.1/$our_port"
  for _ in $(seq 40); do
    printf 'f\n' >&4
    IFS= read -r -t 10 answer <&4 || exit 1
    [[ $answer =~ ^[0-9]+$ ]] || exit 1
    sleep 0.1
  done
) &
poller=$!
setter_failed=0
for n in 0 1 2 3 4 5 6 7 8 9; do
  answer=$(timeout 20 rigctl -m 2 -r "127.0.0.1:$our_port" F "1410${n}000" 2>&1) || setter_failed=1
  case $n in
    2) key Right ;;
    5) key M ;;
    7) key Left ;;
  esac
done
wait "$poller"
check "the poller read a frequency every time" 0 $?
check "every set answered" 0 "$setter_failed"
sent=$(grep -ao 'pc -> radio  "FA0001410[0-9]000;' "$work/ours.trace" | sed 's/.*"FA/FA/' | tr '\n' ' ')
check "each set reached the radio once, in order" \
  "FA00014100000; FA00014101000; FA00014102000; FA00014103000; FA00014104000; FA00014105000; FA00014106000; FA00014107000; FA00014108000; FA00014109000; " \
  "$sent"
check "the S-meter key reached the radio" 1 "$(grep -ac 'pc -> radio  "sm;' "$work/ours.trace")"
check_screen "the step keys still work" "[10   HZ]"
check_screen "the last set is shown" "14.109.00"

# Bad clients: garbage, a 100 kB line, a client gone in the middle of a
# command, and twenty at once. The program and the other clients go on.
exec 5<> "/dev/tcp/127.0.0.1/$our_port"
printf '\001\002\377garbage \\no_such_command\n' >&5
head -c 100000 /dev/zero | tr '\0' 'x' > "$work/long"
(exec 6<> "/dev/tcp/127.0.0.1/$our_port"; cat "$work/long" >&6; sleep 0.5) 2> /dev/null
(exec 6<> "/dev/tcp/127.0.0.1/$our_port"; printf 'F 1420' >&6) 2> /dev/null
for i in $(seq 20); do
  eval "exec $((10 + i))<> /dev/tcp/127.0.0.1/$our_port" 2> /dev/null
done
for i in $(seq 20); do eval "exec $((10 + i))>&-"; done
IFS= read -r -t 10 answer <&5
check "garbage is answered with an error" "RPRT -1" "$answer"
exec 5>&-
sleep 0.5
check "a client after the bad ones" "14109000" "$(timeout 20 rigctl -m 2 -r "127.0.0.1:$our_port" f 2> /dev/null)"
key Right
check_screen "a key after the bad ones" "[100  HZ]"
check "no command refused by the radio" 0 "$(grep -ac 'radio -> pc  "?;"' "$work/ours.trace")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
