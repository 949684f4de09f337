#!/usr/bin/env bash
# The Debian package of this build, made by CPack into a folder of its own and taken apart:
# its name, version and computed dependencies, the files it installs (and the emulator not
# among them), the menu entry and the metainfo as desktop-file-validate and appstreamcli see
# them, the icon at each size, the manual page. Installing it on a fresh system is
# scripts/package-test.sh, run by hand.
#   tst_package.sh BUILD_DIR
# Exits 77 (skipped) when a tool it needs is missing, saying which.
set -uo pipefail
build=$1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "SKIP: the package cannot be checked without ${missing[*]}" \
        "(packages dpkg-dev, desktop-file-utils, appstream)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack made no package"
    exit 1
fi

version=$("$build/zeroziz" --version | awk '{print $2}')
cli_version=$("$build/tools/cli/zeroziz-cli" --version | awk '{print $2}')
[[ -n "$version" ]] || fail "zeroziz --version names no version"
[[ "$cli_version" == "$version" ]] || fail "zeroziz-cli is version '$cli_version', zeroziz '$version'"

shopt -s nullglob
debs=("$work"/out/*.deb)
arch=$(dpkg --print-architecture)
if ((${#debs[@]} != 1)) || [[ "${debs[0]##*/}" != "zeroziz_${version}_${arch}.deb" ]]; then
    fail "expected one zeroziz_${version}_${arch}.deb, found: ${debs[*]##*/}"
    exit 1
fi
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == zeroziz ]] || fail "the package is named '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "the package's version is '$(field Version)'"
depends=$(field Depends)
# From dpkg-shlibdeps (the libraries the binaries link) and from the list of what is loaded
# by name at run time.
for package in libqt6core6 libqt6quick6 libqt6network6 libqt6keychain1 libmpv2 libc6 \
    qml6-module-qtquick-controls qml6-module-qtquick-dialogs qml6-module-qtquick-shapes \
    qml6-module-qtmultimedia qt6-translations-l10n fonts-droid-fallback; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# Every Qt module the QML imports is loaded from the system's QML folder at run time, so the
# package that holds its qmldir must be a dependency.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
qml_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -dumpmachine)/qt6/qml
for uri in $(grep -rhoE '^import [A-Za-z0-9_.]+' "$source_dir/qml" "$source_dir/video" \
    "$source_dir/scanner" --include='*.qml' | awk '{print $2}' | grep -v '^Zeroziz' | sort -u); do
    qmldir="$qml_dir/${uri//.//}/qmldir"
    owner=$(dpkg -S "$qmldir" 2>/dev/null | cut -d: -f1)
    if [[ -z "$owner" ]]; then
        fail "no installed package holds the QML module $uri ($qmldir)"
    elif ! grep -Eq "(^|, )$owner( |,|$)" <<<"$depends"; then
        fail "the QML imports $uri, from $owner, which the package does not depend on"
    fi
done
grep -q "gnome-keyring" <<<"$(field Recommends)" ||
    fail "Recommends names no Secret Service: $(field Recommends)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
expect=(
    usr/bin/zeroziz
    usr/bin/zeroziz-cli
    usr/share/applications/io.zeroziz.Native.desktop
    usr/share/metainfo/io.zeroziz.Native.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/io.zeroziz.Native.svg
    usr/share/man/man1/zeroziz-cli.1.gz
    usr/share/doc/zeroziz/copyright
)
for file in "${expect[@]}"; do
    [[ -f "$root/$file" ]] || fail "the package lacks /$file"
done
if find "$root" -name '*emulator*' | grep -q .; then
    fail "the package holds the cloud emulator: $(find "$root" -name '*emulator*')"
fi

# A PNG's width and height are the two big-endian words after its IHDR tag.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 24 32 48 64 128 256 512; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/io.zeroziz.Native.png"
    if [[ ! -f "$png" ]]; then
        fail "no ${size}x${size} icon"
    elif [[ "$(png_size "$png")" != "${size}x${size}" ]]; then
        fail "the ${size}x${size} icon is $(png_size "$png")"
    fi
done

desktop="$root/usr/share/applications/io.zeroziz.Native.desktop"
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n "$out" ]]; then
    fail "desktop-file-validate: $out"
fi
# The entry's window class is the one Qt gives the window: the application's name.
app_name=$(sed -n 's/.*setApplicationName(QStringLiteral("\(.*\)"));/\1/p' \
    "$(dirname "$0")/../../src/main.cpp")
grep -qx "StartupWMClass=$app_name" "$desktop" ||
    fail "StartupWMClass is not the window's class '$app_name'"
metainfo="$root/usr/share/metainfo/io.zeroziz.Native.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
# The entry, the metainfo and the icon together, as a software centre reads them.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/tree.log")"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo's releases do not name version $version"

# The manual page: its version, and groff's warnings where groff is installed.
zcat "$root/usr/share/man/man1/zeroziz-cli.1.gz" | grep -q "zeroziz-cli $version" ||
    fail "the manual page does not name version $version"
if command -v groff >/dev/null; then
    warnings=$(zcat "$root/usr/share/man/man1/zeroziz-cli.1.gz" | groff -man -ww -z -Tutf8 2>&1)
    [[ -z "$warnings" ]] || fail "groff: $warnings"
else
    echo "groff is not installed: the manual page's roff is not checked"
fi

if ((failures)); then
    echo "$failures check(s) of $deb failed"
    exit 1
fi
echo "PASS: $(basename "$deb"): $(du -h "$deb" | cut -f1), Depends: $depends"
