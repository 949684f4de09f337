#!/usr/bin/env bash
# Runs one window test in a desktop session of its own: an Xvfb display, a home, a D-Bus
# session bus and an unlocked keyring that no other test shares. Windows of tests running
# side by side then never take each other's keyboard focus, and no test sees another's
# stored session, preferences or pictures.
# Usage: window-session.sh PROGRAM [ARG...]
set -euo pipefail

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/zz-window.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$sandbox"
}
trap cleanup EXIT

mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home"
export XDG_RUNTIME_DIR="$sandbox/runtime"
export XDG_CONFIG_HOME="$sandbox/home/.config"
export XDG_DATA_HOME="$sandbox/home/.local/share"
export XDG_CACHE_HOME="$sandbox/home/.cache"
export QT_QPA_PLATFORM=xcb
# Mesa's software renderer starts a thread per core in every window; with many window
# tests at once that is far more threads than cores, and each frame waits on the others.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# The server learns the cookie from its authority file at start (entries of any display
# number count), so it is written before the display number is known; clients need it
# under the number the server picked.
export XAUTHORITY="$sandbox/Xauthority"
: >"$XAUTHORITY"
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
# Xvfb picks a free display number itself and writes it when it accepts connections, so
# tests started together never race for one.
exec 3>"$sandbox/display"
# It dies with this script, even one killed at a time-out.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1920x1080x24 \
    >"$sandbox/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 200); do
    [ -s "$sandbox/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "window-session: Xvfb did not start:" >&2
        cat "$sandbox/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
number=$(tr -dc '0-9' <"$sandbox/display")
if [ -z "$number" ]; then
    echo "window-session: Xvfb named no display" >&2
    exit 1
fi
export DISPLAY=":$number"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

dbus-run-session -- bash -c '
    set -euo pipefail
    echo -n "zeroziz-tests" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$@"
' window-session "$@"
