# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# CQRLOG 2.5 with its radio 1 on the proxy (model 2, no rigctld of its own,
# polled once a second) and its log in a MySQL server of its own under its
# home ("Save log data to local machine"; the server runs as root here,
# which its settings file allows). It starts, makes its databases, opens
# Log 001, shows TRX control; there the band buttons 40 m and 15 m, the mode
# buttons CW and SSB, 20 m; then a QSO typed into New QSO (a call, Enter)
# is saved with what New QSO took from the radio, and read back from the
# database: its frequency, band and mode.
cq_dir() { echo "$RUN/home/.config/cqrlog"; }
client_config() {  # client_config HOME PORT
  local dir=$1/.config/cqrlog
  mkdir -p "$dir/database"
  cat > "$dir/cqrlog_login.cfg" << EOF
[Login]
SaveToLocal=1
AutoOpen=0
[Changelog]
Version=2.5.2 (001)
EOF
  # CQRLOG writes this file only where it is missing.
  cat > "$dir/database/mysql.cnf" << EOF
[mysqld]
user=root
character_set_server=utf8
collation_server=utf8_bin
default_storage_engine=innodb
innodb_buffer_pool_size=80M
innodb_file_per_table=1
log_error=mysql.err
lower_case_table_names=1
max_allowed_packet=32M
skip_grant_tables
wait_timeout=31536000
[client]
default-character-set=utf8
EOF
  # The radio's settings, put into the log's database before it is opened
  # (CQRLOG keeps its settings there).
  cat > "$dir/trx.cfg" << EOF
[TRX]
RigInUse=1
Debug=1

[TRX1]
model=2
Desc=TS-850
device=
host=127.0.0.1
RigCtldPort=$2
poll=1000
RunRigCtld=0
CWR=0

[Station]
Call=N0CALL
LOC=JO62QM
EOF
}
# Its databases (some 120 MB) go at the end unless --keep was given.
client_cleanup() { [[ $KEEP == 1 ]] || rm -rf "$(cq_dir)/database"; }
cq_sql() { mysql -S "$(cq_dir)/database/sock" cqrlog001 "$@"; }
client_drive() {
  start_x || return 1
  launch cqrlog --debug=1
  # It makes its databases at once (or asks first, on some systems).
  if wait_window "Question" 8 > /dev/null; then
    shot first-start
    click_root 1009 544
  fi
  step "waiting for the databases"
  for _ in $(seq 120); do
    cq_sql -e "select count(*) from cqrlog_config" > /dev/null 2>&1 && break
    sleep 0.5
  done
  for _ in $(seq 120); do
    xdotool search --onlyvisible --name "Importing" > /dev/null 2>&1 || break
    sleep 0.5
  done
  pause 3
  local cfg
  cfg=$(sed "s/'/''/g" "$(cq_dir)/trx.cfg")
  cq_sql -e "update cqrlog_config set config_file='$cfg'" >> "$RUN/steps.log" 2>&1 || step "the settings did not go in"
  shot log-list
  click_root 307 83
  local qso trx
  qso=$(wait_window "New QSO" 40) || { shot no-new-qso; return 1; }
  pause 4
  shot new-qso
  # Window > TRX control, moved beside New QSO.
  click_root 141 32
  sleep 1
  click_root 175 372
  trx=$(wait_window "TRX control" 15) || { shot no-trx-control; return 1; }
  xdotool windowmove "$trx" 1100 20
  pause 4
  shot trx-control
  # The TRX control window at 1100,20: its buttons.
  click_root 1137 202
  pause 4
  shot band-40m
  click_root 1197 202
  pause 4
  shot band-15m
  click_root 1335 75
  pause 4
  shot mode-cw
  click_root 1335 100
  pause 4
  shot mode-ssb
  click_root 1197 150
  pause 4
  shot band-20m
  # A QSO: the call typed into New QSO, Enter saves it.
  click_root 89 203
  type_text "$qso" "DL1ABC"
  pause 2
  shot call-typed
  keys "$qso" Return
  pause 4
  shot saved
  step "the QSO in the log's database:"
  cq_sql -e "select qsodate, time_on, callsign, freq, band, mode from cqrlog_main" >> "$RUN/steps.log" 2>&1
}
