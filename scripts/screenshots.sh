#!/usr/bin/env bash
# Takes screenshots of the login, registration and password-reset screens at
# 1280x800 and 420x800, and, signed in with the demo account, of the desktop
# home at 1280x800 (each view, and the camera card of an online and of a Q530
# camera), of the phone-style home at 420x800 (the map, the camera sheet, and
# the card of an online camera; the Q530 card and the sheet at its largest
# through the screen test), of the camera list and add camera pages at 420x800
# (the add camera page at 1280x800 too, and the pages' other states through
# their screen tests), of the fleet health table and the page that applies settings to
# several cameras (1280x800 and 420x800), of the account pages (profile, user info, about,
# password and phone change, the desktop profile view; through their screen
# test), of the gallery and the media preview, and of going through a trail
# camera's captures (visits, the preview's keys, the activity chart; through
# their screen tests), in the light and dark themes, in English and
# Chinese, under Xvfb against the cloud emulator. Usage:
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
shoot() { # screen route size scheme language [clicks]
    local screen=$1 route=$2 size=$3 scheme=$4 language=$5 clicks=${6:-}
    local file="$out/$screen-$size-$scheme-$language.png"
    local locale=en_US.UTF-8
    [[ "$language" == zh ]] && locale=zh_CN.UTF-8
    if env LANG="$locale" LANGUAGE="${locale%%.*}" LC_ALL= \
        ZEROZIZ_SCREENSHOT="$file" ZEROZIZ_SCREENSHOT_ROUTE="$route" \
        ZEROZIZ_SCREENSHOT_CLICKS="$clicks" \
        ZEROZIZ_SCREENSHOT_SIZE="$size" ZEROZIZ_SCREENSHOT_DELAY_MS="${delay_ms:-1500}" \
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

# The camera pages in the states a route does not reach (reorder mode, a line
# being dragged, the sort menu, the add page after a scan and while binding, the
# camera sheet at its largest and the card of a camera low in it), the account
# pages, which no route reaches, and the gallery and the media preview (both
# tabs, selection mode, the empty tabs, a photo, a video playing, full screen),
# from their screen tests, which sign in against an emulator of their own. The
# plain camera pages they also take are then taken again from the program itself.
for test in tst_cameralistscreen tst_addcamerascreen tst_mapscreen tst_profilescreens \
    tst_galleryscreen tst_mediapreviewscreen tst_reviewscreens; do
    if ! XDG_DATA_HOME="$state/keyring-$test" dbus-run-session -- bash -c '
        echo -n "zeroziz-screenshots" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        ZZ_SCREENSHOT_DIR="$2" xvfb-run -a -s "-screen 0 1920x1080x24" "$1" screenshots
    ' bash "$dir/tests/screens/$test" "$out" >"$state/$test.log" 2>&1; then
        echo "screenshots: FAILED $test" >&2
        grep -E "^(FAIL|QWARN)|Loc:" "$state/$test.log" | sed 's/^/  /' >&2
        failures=$((failures + 1))
    fi
done

# Signed in: the demo account signs in once through zeroziz-cli, whose token the
# program finds in the keyring of a private session bus, as after any sign-in.
# A view of the home layout is reached by clicking the controls a user would
# (objectName); a page is opened by its name over the home layout, which loads
# the list.
shoot_signed_in() {
    # A keyring of its own, not the user's.
    export XDG_DATA_HOME="$state/data" XDG_RUNTIME_DIR="$state/runtime"
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    echo -n "zeroziz-screenshots" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    if ! "$dir/tools/cli/zeroziz-cli" --api-base-url "https://127.0.0.1:$port" \
        --ca-file "$state/ca.pem" login demo@zeroziz.com Demo1234 >"$state/cli.log" 2>&1; then
        echo "screenshots: FAILED to sign in" >&2
        sed 's/^/  /' "$state/cli.log" >&2
        return 1
    fi
    # The opening load and the map's tiles.
    delay_ms=2500
    local online="cameraRow:861234056000101" q530="cameraRow:861234056000104"
    for scheme in light dark; do
        for language in en zh; do
            shoot home-map "" 1280x800 "$scheme" "$language"
            shoot home-panel "" 1280x800 "$scheme" "$language" "nav:cameraList"
            shoot home-reorder "" 1280x800 "$scheme" "$language" "nav:cameraList;reorderButton"
            shoot home-sort-menu "" 1280x800 "$scheme" "$language" "nav:cameraList;quickSortButton"
            shoot home-add-device "" 1280x800 "$scheme" "$language" "nav:addDevice"
            shoot home-profile "" 1280x800 "$scheme" "$language" "nav:profile"
            shoot home-fleet "" 1280x800 "$scheme" "$language" "nav:fleetHealth"
            shoot home-fleet-bulk "" 1280x800 "$scheme" "$language" \
                "nav:fleetHealth;select:861234056000102;select:861234056000105;select:861234056000109;applySettingsButton;choose:timelapseIntervalS"
            shoot home-card-online "" 1280x800 "$scheme" "$language" "nav:cameraList;$online"
            shoot home-card-q530 "" 1280x800 "$scheme" "$language" "nav:cameraList;$q530"
            shoot map-screen "" 420x800 "$scheme" "$language"
            shoot map-sheet "" 420x800 "$scheme" "$language" "showCameraListButton"
            shoot map-card-online "" 420x800 "$scheme" "$language" "showCameraListButton;$online"
            shoot camera-list CameraListScreen 420x800 "$scheme" "$language"
            shoot fleet CameraListScreen 420x800 "$scheme" "$language" "pageTitle;pageTitle;fleetHealthButton"
            shoot fleet-bulk CameraListScreen 420x800 "$scheme" "$language" \
                "pageTitle;pageTitle;fleetHealthButton;select:861234056000101;select:861234056000105;applySettingsButton"
            shoot add-camera AddCameraScreen 420x800 "$scheme" "$language"
            shoot add-camera AddCameraScreen 1280x800 "$scheme" "$language"
        done
    done
    ((failures == 0))
}
export dir state port tile_port out
export -f shoot shoot_signed_in
dbus-run-session -- bash -c 'failures=0; shoot_signed_in' || failures=$((failures + 1))

((failures == 0))
