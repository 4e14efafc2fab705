#!/usr/bin/env bash
# Runs a command in a desktop session of its own: a virtual X display, a session bus and the
# accessibility bus, so that the designer can be driven the way a screen reader sees it.
# Every process started here is ended, by its id, when the command returns.
# Usage: session.sh COMMAND [ARGS...]   (DISPLAY, DBUS_SESSION_BUS_ADDRESS are set for it)
set -euo pipefail

work=$(mktemp -d)
pids=()
finish() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT INT TERM

# A free display number: Xvfb reports the one it took on the descriptor given. Another session
# starting at the same moment can take it first; then this one tries again.
start_display() {
  rm -f "$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 ${SESSION_SCREEN:-1280x900x24} -nolisten tcp -dpi "${SESSION_DPI:-96}" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb" 2>/dev/null || return 1
    sleep 0.1
  done
  local number
  number=$(head -n 1 "$work/display" 2>/dev/null)
  [[ -n "$number" && -S "/tmp/.X11-unix/X$number" ]] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; return 1; }
  # Still ours a moment later.
  sleep 0.2
  kill -0 "$xvfb" 2>/dev/null || return 1
  export DISPLAY=":$number"
}
started=0
for _ in 1 2 3; do
  if start_display; then started=1; break; fi
done
((started)) || { echo "session: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
pids+=("$xvfb")

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
dbus-daemon --session --nofork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
[[ -s "$work/bus" ]] || { echo "session: no session bus" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

launcher=/usr/libexec/at-spi-bus-launcher
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
# A program finds the accessibility bus only if it is there when the program starts.
ready=0
for _ in $(seq 200); do
  if dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    ready=1
    break
  fi
  sleep 0.05
done
((ready)) || { echo "session: the accessibility bus did not start" >&2; cat "$work/atspi.log" >&2; exit 1; }

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
"$@"
