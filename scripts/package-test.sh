#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and starts it there, as an owner would:
# builds the package (scripts/package.sh), makes a bare root with debootstrap from the mirror
# this machine's apt uses, installs the package into it with apt (which resolves its
# dependencies), and then, inside the root, as a user of it:
#   - zeroziz --version names the package's version, zeroziz-cli --help answers, and no
#     library of either binary is missing;
#   - desktop-file-validate passes the installed menu entry, appstreamcli validate --no-net
#     the installed metainfo;
#   - zeroziz-cli reaches the cloud emulator (run from the build tree, outside the root, on
#     loopback) over TLS with the CA given, and signs in, keeping the token in a keyring;
#   - the program, under Xvfb, draws the login screen signed out and the home window signed
#     in (the program's start-up probe says so), in English and in Chinese, its window's
#     class is the entry's StartupWMClass, and its screenshots are kept for a look.
# Run as root; it takes several minutes. The screenshots and logs go to OUTPUT_DIR (default
# build/package/install-test).
# Usage: scripts/package-test.sh [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/emulator.sh"
if [[ $(id -u) -ne 0 ]]; then
    echo "package-test: run as root (debootstrap, chroot and mounts need it)" >&2
    exit 1
fi
out=${1:-"$root/build/package/install-test"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$root/scripts/install-deps.sh" debootstrap
deb=$("$root/scripts/package.sh" | tail -n 1)
build="$root/build/package"
version=$(dpkg-deb -f "$deb" Version)
echo "package-test: $deb (version $version)"

# The Debian mirror and suites this machine's apt reads, in either format of sources.
sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        awk '$1 == "deb" {
            n = 2; if ($2 ~ /^\[/) { while ($n !~ /\]$/) n++; n++ }
            print $n, $(n + 1)
        }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk 'function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no")
                                    for (u in uris) for (s in suites) print uris[u], suites[s]
                                delete uris; delete suites; types = ""; enabled = "" }
             /^[[:space:]]*$/ { flush(); next }
             /^Types:/ { types = $0; sub(/^Types:[[:space:]]*/, "", types) }
             /^Enabled:/ { enabled = $2 }
             /^URIs:/ { for (i = 2; i <= NF; i++) uris[i] = $i }
             /^Suites:/ { for (i = 2; i <= NF; i++) suites[i] = $i }
             END { flush() }' "$file"
    done
}
mapfile -t bookworm < <(sources | awk '$2 ~ /^bookworm(-|$)/' | sort -u)
mirror=$(printf '%s\n' "${bookworm[@]}" | awk '$2 == "bookworm" { print $1; exit }')
if [[ -z "$mirror" ]]; then
    echo "package-test: this machine's apt sources name no mirror of bookworm" >&2
    exit 1
fi

work=$(mktemp -d /var/tmp/zeroziz-package-test.XXXXXX)
fresh="$work/root"
emulator_pid=
mounted=()
cleanup() {
    local status=$? point i
    if [[ -n "$emulator_pid" ]]; then kill "$emulator_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    # Whatever was started inside the root holds its mounts; the root's processes go first.
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        if [[ "$(readlink "/proc/$pid/root" 2>/dev/null)" == "$fresh" ]]; then
            kill -9 "$pid" 2>/dev/null || true
        fi
    done
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount --lazy "${mounted[i]}" || true
    done
    # Never delete through a mount that is still there: it would take the host's /dev.
    if awk -v root="$fresh" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
        echo "package-test: mounts are left under $fresh; it is not removed" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT INT TERM

echo "package-test: debootstrap bookworm from $mirror"
debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$out/debootstrap.log" 2>&1 || {
    tail -n 20 "$out/debootstrap.log" >&2
    exit 1
}
for point in proc sys dev dev/pts; do
    mount --bind "/$point" "$fresh/$point"
    mounted+=("$fresh/$point")
done
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
printf 'deb %s %s main\n' $(printf '%s\n' "${bookworm[@]}") >"$fresh/etc/apt/sources.list"

# in_root COMMAND...: as root in the fresh system; as_owner COMMAND...: as its user.
in_root() { chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_owner() {
    chroot --userspec=owner:owner "$fresh" env -i PATH=/usr/bin:/bin HOME=/home/owner \
        USER=owner LANG=C.UTF-8 "$@"
}
in_root useradd --create-home --shell /bin/bash owner

echo "package-test: apt-get install ./$(basename "$deb")"
cp "$deb" "$fresh/tmp/"
in_root apt-get update -q >"$out/apt.log" 2>&1
if ! in_root bash -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" >>"$out/apt.log" 2>&1; then
    tail -n 30 "$out/apt.log" >&2
    exit 1
fi

failures=0
check() { # description command...
    local what=$1
    shift
    if "$@"; then
        echo "package-test: ok: $what"
    else
        echo "package-test: FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
said=$(as_owner zeroziz --version)
check "zeroziz --version says '$said'" test "$said" = "zeroziz $version"
check "zeroziz-cli --help" bash -c 'grep -q "^Usage:" <<<"$1"' _ "$(as_owner zeroziz-cli --help)"
check "no library of the binaries is missing" \
    bash -c '! chroot "$1" ldd /usr/bin/zeroziz /usr/bin/zeroziz-cli | grep "not found"' _ "$fresh"

# The checkers and the display come only now, so they cannot have brought a library the
# package forgot.
in_root apt-get install -y -q --no-install-recommends desktop-file-utils appstream xvfb xauth \
    x11-utils >>"$out/apt.log" 2>&1
check "desktop-file-validate" \
    in_root desktop-file-validate /usr/share/applications/io.zeroziz.Native.desktop
check "appstreamcli validate --no-net" \
    in_root appstreamcli validate --no-net /usr/share/metainfo/io.zeroziz.Native.metainfo.xml

# The emulator outside the root, its CA where the root's user can read it.
mkdir -p "$fresh/tmp/emulator"
start_emulator "$build" "$fresh/tmp/emulator" "$out/emulator.log"
chmod -R a+rX "$fresh/tmp/emulator"
settings=(--api-base-url "https://127.0.0.1:$port" --ca-file /tmp/emulator/ca.pem
    --tile-host "127.0.0.1{s}:$tile_port" --tianditu-host "127.0.0.1:$tile_port")
mkdir -p "$fresh/tmp/shots"
chmod 777 "$fresh/tmp/shots"

# program LANGUAGE SIGNED_IN NAME: the program's first screen, probed and then photographed,
# in a session bus with an unlocked keyring of the owner's (where zeroziz-cli signs in).
program() {
    local language=$1 signed_in=$2 name=$3 locale=C.UTF-8
    [[ "$language" == zh ]] && locale=zh_CN.UTF-8
    as_owner mkdir -p -m 700 /tmp/run-owner
    as_owner env LANG="$locale" LANGUAGE="${locale%%.*}" XDG_RUNTIME_DIR=/tmp/run-owner \
        dbus-run-session -- bash -c '
        set -e
        echo -n owner | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        if [ "$1" = yes ]; then
            zeroziz-cli "${@:4}" login demo@zeroziz.com Demo1234 >/dev/null
        else
            zeroziz-cli "${@:4}" logout || true
        fi
        ZEROZIZ_STARTUP_PROBE=1 xvfb-run -a -s "-screen 0 1280x800x24" zeroziz "${@:4}"
        ZEROZIZ_SCREENSHOT="/tmp/shots/$3.png" ZEROZIZ_SCREENSHOT_SIZE=1280x800 \
            ZEROZIZ_SCREENSHOT_DELAY_MS=2500 xvfb-run -a -s "-screen 0 1280x800x24" \
            zeroziz "${@:4}"
    ' _ "$signed_in" "$language" "$name" "${settings[@]}"
}
for language in en zh; do
    for state in signed-out signed-in; do
        signed_in=no expected=login
        [[ "$state" == signed-in ]] && signed_in=yes expected=desktop
        name="$state-$language"
        log="$out/program-$name.log"
        program "$language" "$signed_in" "$name" >"$log" 2>&1 || true
        check "the $state screen is drawn ($language)" grep -q "^First screen drawn: $expected " "$log"
        check "its screenshot is taken ($language)" test -s "$fresh/tmp/shots/$name.png"
        cp "$fresh/tmp/shots/$name.png" "$out/" 2>/dev/null || true
    done
done

# The window's class, read from the X server while the program runs, is the entry's.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$fresh/usr/share/applications/io.zeroziz.Native.desktop")
as_owner xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    zeroziz "$@" >/dev/null 2>&1 &
    program=$!
    for _ in $(seq 600); do
        # A window line ends in its instance and class: ("zeroziz" "CLASS").
        if xwininfo -root -tree 2>/dev/null | grep -F "(\"zeroziz\" \"" >/tmp/shots/window; then
            break
        fi
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill "$program" 2>/dev/null || true
    wait
' _ "${settings[@]}" || true
check "the window's class is StartupWMClass '$wm_class'" \
    grep -qF "(\"zeroziz\" \"$wm_class\")" "$fresh/tmp/shots/window"

if ((failures)); then
    echo "package-test: $failures check(s) failed; logs and screenshots in $out" >&2
    exit 1
fi
echo "package-test: passed; screenshots in $out"
