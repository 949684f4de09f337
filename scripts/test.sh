#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration, checks the QML with
# qmllint and runs every test under a virtual display, inside a private D-Bus
# session with an unlocked keyring and a throw-away home, so no test touches
# the user's own settings. Window tests get a display, home and keyring each
# (tests/support/window-session.sh) and run in parallel with the rest.
# Usage: scripts/test.sh [CTEST_ARG...]   e.g. -L unit, -R gallery, -j 4
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
dir=$("$root/scripts/build.sh" Debug | tail -n 1)

# Every QML module through qmllint first: any warning fails the run. Debian's Qt5Compat
# graphical effects come without their private plugins.qmltypes, which qmllint reports for
# the first file that imports the module itself; that one notice is not ours to mend.
# qmllint fails its module's target for it too, so every module is linted (-k 0) and the
# run judged by what was printed: any other warning or error, or a failure with no such
# notice to explain it, stops the run.
qt5compat='Qt5Compat/GraphicalEffects/private/plugins\.qmltypes|importing module "Qt5Compat\.GraphicalEffects"'
lint_status=0
lint=$(cmake --build "$dir" --target all_qmllint -- -k 0 2>&1) || lint_status=$?
if grep -E '^(Warning|Error)' <<<"$lint" | grep -qvE "$qt5compat" ||
    { ((lint_status != 0)) && ! grep -qE "$qt5compat" <<<"$lint"; }; then
    echo "$lint"
    echo "qmllint found problems in the QML (above)." >&2
    exit 1
fi

sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"

export HOME="$sandbox/home"
export XDG_RUNTIME_DIR="$sandbox/runtime"
export XDG_CONFIG_HOME="$sandbox/home/.config"
export XDG_DATA_HOME="$sandbox/home/.local/share"
export XDG_CACHE_HOME="$sandbox/home/.cache"
export QT_QPA_PLATFORM=xcb
export ZZ_NPM_CACHE_DIR="$root/build/npm"

# ctest ARGS... inside a D-Bus session of its own with an unlocked keyring, under Xvfb.
run_tests() {
    dbus-run-session -- bash -c '
        set -euo pipefail
        echo -n "zeroziz-tests" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        xvfb-run -a -s "-screen 0 1920x1080x24" \
            ctest --test-dir "$1" --output-on-failure --timeout 600 "${@:2}"
    ' bash "$dir" "$@"
}

status=0
run_tests -j "$(nproc)" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    "$root/scripts/failed-tests.sh" "$dir" >&2 || true
fi
exit "$status"
