#!/usr/bin/env bash
# Takes screenshots of the login, registration and password-reset screens at
# 1280x800 and 420x800, in the light and dark themes, in English and Chinese,
# under Xvfb against the cloud emulator; then of the account pages of a
# signed-in user (profile, user info, about, password and phone change, the
# desktop profile view), which their screen test takes in the real window. Usage:
#   scripts/screenshots.sh [OUTPUT_DIR] [BUILD_DIR]
# Without BUILD_DIR it builds with scripts/build.sh. The PNGs are named
# SCREEN-WIDTHxHEIGHT-SCHEME-LANGUAGE.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/emulator.sh"
out=${1:-"$root/screenshots"}
dir=${2:-}
if [[ -z "$dir" ]]; then
    "$root/scripts/install-deps.sh"
    dir=$("$root/scripts/build.sh" RelWithDebInfo | tail -n 1)
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

state=$(mktemp -d)
emulator_pid=
cleanup() {
    if [[ -n "$emulator_pid" ]]; then kill "$emulator_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$state"
}
trap cleanup EXIT INT TERM

start_emulator "$dir" "$state" "$state/emulator.log"

# Preferences of our own, with an account history so the login screen shows
# the address field filled; no session bus, so nobody is signed in.
export XDG_CONFIG_HOME="$state/config"
mkdir -p "$XDG_CONFIG_HOME/Zeroziz"
printf '[General]\naccount_history=demo@zeroziz.com, ranger@zeroziz.com\n' \
    >"$XDG_CONFIG_HOME/Zeroziz/Zeroziz Native.conf"
export ZEROZIZ_KEYCHAIN_SERVICE="zeroziz-screenshots-$$"
unset DBUS_SESSION_BUS_ADDRESS

failures=0
shoot() { # screen route size scheme language
    local screen=$1 route=$2 size=$3 scheme=$4 language=$5
    local file="$out/$screen-$size-$scheme-$language.png"
    local locale=en_US.UTF-8
    [[ "$language" == zh ]] && locale=zh_CN.UTF-8
    if env LANG="$locale" LANGUAGE="${locale%%.*}" LC_ALL= \
        ZEROZIZ_SCREENSHOT="$file" ZEROZIZ_SCREENSHOT_ROUTE="$route" \
        ZEROZIZ_SCREENSHOT_SIZE="$size" ZEROZIZ_SCREENSHOT_DELAY_MS=1500 \
        xvfb-run -a -s "-screen 0 1920x1080x24" \
        "$dir/zeroziz" --api-base-url "https://127.0.0.1:$port" --ca-file "$state/ca.pem" \
        --tile-host "127.0.0.1{s}:$tile_port" --tianditu-host "127.0.0.1:$tile_port" \
        --color-scheme "$scheme" >"$state/app.log" 2>&1; then
        echo "screenshots: $file"
    else
        echo "screenshots: FAILED $file" >&2
        sed 's/^/  /' "$state/app.log" >&2
        failures=$((failures + 1))
    fi
}

for size in 1280x800 420x800; do
    for scheme in light dark; do
        for language in en zh; do
            shoot login "" "$size" "$scheme" "$language"
            shoot register /register "$size" "$scheme" "$language"
            shoot forgot-password /forgot-password "$size" "$scheme" "$language"
        done
    done
done
# The account pages need a signed-in session, so their screen test drives the window: in a
# D-Bus session of its own with an unlocked keyring and a throw-away home, as the tests run.
pages_test="$dir/tests/screens/tst_profilescreens"
mkdir -p "$state/test-home" "$state/test-runtime"
chmod 700 "$state/test-runtime"
if env -u DBUS_SESSION_BUS_ADDRESS HOME="$state/test-home" XDG_RUNTIME_DIR="$state/test-runtime" \
    XDG_CONFIG_HOME="$state/test-home/.config" XDG_DATA_HOME="$state/test-home/.local/share" \
    XDG_CACHE_HOME="$state/test-home/.cache" QT_QPA_PLATFORM=xcb ZZ_SCREENSHOT_DIR="$out" \
    dbus-run-session -- bash -c '
        echo -n "zeroziz-screenshots" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        xvfb-run -a -s "-screen 0 1920x1080x24" "$1" screenshots
    ' bash "$pages_test" >"$state/pages.log" 2>&1; then
    echo "screenshots: the account pages in $out"
else
    echo "screenshots: FAILED the account pages" >&2
    grep -E '^(FAIL|   Loc)' "$state/pages.log" | sed 's/^/  /' >&2
    failures=$((failures + 1))
fi
((failures == 0))
