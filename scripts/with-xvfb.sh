#!/usr/bin/env bash
# Runs a command on a private X server: starts Xvfb on a display number the server picks itself
# (so that runs side by side never meet), not resetting when its last client leaves (a reset
# refuses the next connection for a moment), points DISPLAY at it, and stops the server when the
# command ends, with the command's exit code. Exit 77 (a skipped test) when Xvfb is missing.
#   scripts/with-xvfb.sh COMMAND [ARGS...]
# Environment: XVFB_SCREEN, the screen's WIDTHxHEIGHTxDEPTH (default 1280x1024x24).
set -uo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "with-xvfb: Xvfb is not installed (Debian package xvfb)" >&2
  exit 77
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/server.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 200); do
  grep -q . "$work/display" 2>/dev/null && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
if ! grep -q . "$work/display"; then
  echo "with-xvfb: Xvfb gave no display number in 10 s" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
"$@"
