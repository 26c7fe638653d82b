#!/usr/bin/env bash
# Starts or stops the X server the display tests run on.
#   xvfb-fixture.sh start <file>   an Xvfb on a free display; its number is
#                                  written into <file>, its process id into
#                                  <file>.pid
#   xvfb-fixture.sh stop <file>    ends the server started with that file
set -euo pipefail
action=$1
file=$2
case "$action" in
start)
  command -v Xvfb >/dev/null || { echo "xvfb-fixture: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
  rm -f "$file" "$file.pid"
  # -displayfd: the server picks a free display and writes its number.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  echo $! >"$file.pid"
  for _ in $(seq 1 100); do
    [ -s "$file" ] && { echo "xvfb-fixture: display :$(head -n1 "$file")"; exit 0; }
    kill -0 "$(cat "$file.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "xvfb-fixture: Xvfb did not start" >&2
  exit 1
  ;;
stop)
  if [ -f "$file.pid" ]; then
    kill "$(cat "$file.pid")" 2>/dev/null || true
    rm -f "$file.pid"
  fi
  rm -f "$file"
  ;;
*)
  echo "usage: xvfb-fixture.sh start|stop <file>" >&2
  exit 2
  ;;
esac
