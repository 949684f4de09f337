#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, run and test, and the ones
# named as arguments (what a script needs beyond that, e.g. scripts/package-test.sh).
# Idempotent: asks apt only for what is missing.
set -euo pipefail

PACKAGES=(
    # build
    cmake ninja-build g++ pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
    qt6-tools-dev-tools qt6-l10n-tools libqt6opengl6-dev
    qtkeychain-qt6-dev qt6-httpserver-dev qt6-websockets-dev libssl-dev
    # the cloud emulator's media and live streams, and the test videos and RTSP
    # stream of the video player's tests (GStreamer: RTSP server, x264 encoder,
    # text overlay, JPEG/PNG/MP4)
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstrtspserver-1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
    gstreamer1.0-x
    # the video player
    libmpv-dev
    # run time: QML modules, translations, fonts
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qtquick-window
    qml6-module-qtquick-templates qml6-module-qtqml-workerscript qml6-module-qtqml
    qml6-module-qtqml-models qml6-module-qtcore qml6-module-qttest
    qml6-module-qt5compat-graphicaleffects
    # the QR-code scanner: camera frames (Qt Multimedia reads Linux cameras through
    # GStreamer's v4l2src), the decoder, and the file dialog's own QML (Qt's non-native
    # dialog lists folders with the labs folder model); the GStreamer plugins are above
    qt6-multimedia-dev libzxing-dev qml6-module-qtmultimedia
    qml6-module-qt-labs-folderlistmodel
    # the location picker's device position (Qt Positioning with its GeoClue and NMEA
    # sources)
    qt6-positioning-dev
    # what the user marks seen or starred: SQLite through Qt SQL
    libqt6sql6-sqlite
    qt6-translations-l10n fonts-inter fonts-droid-fallback libgl1-mesa-dri
    # tests: a display, a session bus with a keyring, certificates
    xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools openssl ca-certificates
    # tests: pulling frames of the emulator's live streams, with GStreamer
    # and with mpv (the client's player stack); making the player's test videos
    gstreamer1.0-tools gstreamer1.0-libav mpv
    curl procps
    # benchmarks: peak memory of a process, replies read on the command line
    time jq
    # the Debian package and its checks (scripts/package.sh, tests/package)
    dpkg-dev desktop-file-utils appstream
    "$@"
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# Node.js serves only the colour-scheme comparison test; keep any newer one
# that is already there.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "install-deps: these packages are missing; run as root to install them:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
