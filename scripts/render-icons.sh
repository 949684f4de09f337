#!/usr/bin/env bash
# Renders the program's icon, packaging/icons/io.zeroziz.Native.svg, into the PNGs of the
# hicolor theme (packaging/icons/NxN/) and the Windows icon (packaging/icons/zeroziz.ico),
# which are committed: the Windows build has no SVG renderer. Run it after changing the SVG.
# Needs librsvg2-bin and icoutils.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icons="$root/packaging/icons"
svg="$icons/io.zeroziz.Native.svg"
for tool in rsvg-convert icotool; do
    command -v "$tool" >/dev/null || { echo "render-icons: $tool is missing" >&2; exit 1; }
done
for size in 16 24 32 48 64 128 256 512; do
    mkdir -p "$icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$icons/${size}x${size}/io.zeroziz.Native.png"
done
# Windows shows 16 to 48 as bitmaps and takes 256 as a PNG inside the file.
icotool -c -o "$icons/zeroziz.ico" \
    "$icons/16x16/io.zeroziz.Native.png" "$icons/24x24/io.zeroziz.Native.png" \
    "$icons/32x32/io.zeroziz.Native.png" "$icons/48x48/io.zeroziz.Native.png" \
    "$icons/64x64/io.zeroziz.Native.png" -r "$icons/256x256/io.zeroziz.Native.png"
echo "$icons"
