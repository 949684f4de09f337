#!/usr/bin/env bash
# Makes the Debian package: installs what is missing, builds the release configuration
# without the tests into build/package, and has CPack make the .deb of it (cmake/Install.cmake
# says what goes in, cmake/Packaging.cmake how it is described). Prints the package's path as
# its last line.
# Usage: scripts/package.sh   (ZZ_JOBS=N sets the build's parallel jobs, default nproc)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" >&2
dir="$root/build/package"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEROZIZ_BUILD_TESTS=OFF \
    "${launcher[@]}" >&2
cmake --build "$dir" -j "${ZZ_JOBS:-$(nproc)}" >&2

out="$dir/packages"
rm -rf "$out"
cpack -G DEB -B "$out" --config "$dir/CPackConfig.cmake" >&2
shopt -s nullglob
debs=("$out"/zeroziz_*.deb)
if ((${#debs[@]} != 1)); then
    echo "package: CPack made ${#debs[@]} packages in $out" >&2
    exit 1
fi
echo "${debs[0]}"
