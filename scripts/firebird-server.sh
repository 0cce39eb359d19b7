#!/usr/bin/env bash
# Starts or stops a Firebird 3 server on 127.0.0.1:3050 for the server tests.
# The SYSDBA password is set to the administrator password the program uses
# (LANERIX_ADMIN_PASSWORD, default "pondrelix").
#   start  starts a server unless one listens already; prints "started" or "running"
#   stop   stops the server this script started
set -euo pipefail
PASS="${LANERIX_ADMIN_PASSWORD:-pondrelix}"
PIDFILE=/tmp/lanerix-firebird.pid
SECDB=/var/lib/firebird/3.0/system/security3.fdb

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "${1:-}" in
start)
  if listening; then echo "running"; exit 0; fi
  # Set the SYSDBA password through the embedded engine before the server opens the file.
  echo "create or alter user SYSDBA password '$PASS' using plugin Srp; commit;" |
    isql-fb -q -user SYSDBA "$SECDB" >/dev/null
  /usr/sbin/firebird >/tmp/lanerix-firebird.log 2>&1 &
  echo $! >"$PIDFILE"
  for _ in $(seq 1 50); do listening && { echo "started"; exit 0; }; sleep 0.2; done
  echo "firebird-server: did not start" >&2; cat /tmp/lanerix-firebird.log >&2; exit 1
  ;;
stop)
  if [ -f "$PIDFILE" ]; then
    pid="$(cat "$PIDFILE")"
    if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = "firebird" ]; then kill "$pid"; fi
    rm -f "$PIDFILE"
  fi
  ;;
*) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
