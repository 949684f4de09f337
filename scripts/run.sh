#!/usr/bin/env bash
# Installs what is missing, builds, starts the cloud emulator with its demo data
# in the background, and runs the program against it. The emulator stops when
# the program exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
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

"$dir/tools/cloud-emulator/zeroziz-cloud-emulator" --port 0 \
    --port-file "$state/port" --ca-out "$state/ca.pem" \
    --tile-port 0 --tile-port-file "$state/tileport" > >(sed 's/^/[emulator] /') 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do
    [[ -s "$state/port" ]] && break
    kill -0 "$emulator_pid" 2>/dev/null || { echo "run: the emulator did not start" >&2; exit 1; }
    sleep 0.1
done
[[ -s "$state/port" ]] || { echo "run: the emulator did not start in time" >&2; exit 1; }
port=$(cat "$state/port")
tile_port=$(cat "$state/tileport")

echo "run: cloud emulator at https://127.0.0.1:$port (demo account demo@zeroziz.com / Demo1234)"
# The tile service answers on 127.0.0.10-17, one address per tile subdomain.
"$dir/zeroziz" --api-base-url "https://127.0.0.1:$port" --ca-file "$state/ca.pem" \
    --tile-host "127.0.0.1{s}:$tile_port" "$@"
