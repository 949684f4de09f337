#!/usr/bin/env bash
# Installs what is missing, builds, starts the cloud emulator with its demo data
# in the background, and runs the program against it. The emulator stops when
# the program exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/emulator.sh"
"$root/scripts/install-deps.sh"
dir=$("$root/scripts/build.sh" RelWithDebInfo | tail -n 1)

state=$(mktemp -d)
emulator_pid=
cleanup() {
    if [[ -n "$emulator_pid" ]]; then kill "$emulator_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$state"
}
trap cleanup EXIT INT TERM

# The console shows the verification codes, so it stays on the terminal.
start_emulator "$dir" "$state" >(sed 's/^/[emulator] /')

echo "run: cloud emulator at https://127.0.0.1:$port (demo account demo@zeroziz.com / Demo1234)"
# The tile service answers on 127.0.0.10-17, one address per tile subdomain;
# the geocoder and place search answer on its port too.
"$dir/zeroziz" --api-base-url "https://127.0.0.1:$port" --ca-file "$state/ca.pem" \
    --tile-host "127.0.0.1{s}:$tile_port" --tianditu-host "127.0.0.1:$tile_port" "$@"
