# Sourced by the scripts that need the cloud emulator running in the background.
#   start_emulator BUILD_DIR STATE_DIR LOG_TARGET
# starts it with fresh certificates in STATE_DIR and sets emulator_pid, port
# (the HTTPS cloud service), tile_port (the plain-HTTP tile service, reached
# as 127.0.0.1{s}:tile_port, whose port also answers the Tianditu geocoder and
# place search at 127.0.0.1:tile_port) and rtsp_port (the live streams). The
# caller stops it: kill "$emulator_pid".
start_emulator() {
    local build=$1 state=$2 log=$3
    "$build/tools/cloud-emulator/zeroziz-cloud-emulator" --port 0 \
        --port-file "$state/port" --ca-out "$state/ca.pem" \
        --tile-port 0 --tile-port-file "$state/tileport" \
        --rtsp-port 0 --rtsp-port-file "$state/rtspport" >"$log" 2>&1 &
    emulator_pid=$!
    for _ in $(seq 100); do
        [[ -s "$state/port" ]] && break
        if ! kill -0 "$emulator_pid" 2>/dev/null; then
            echo "the cloud emulator did not start" >&2
            return 1
        fi
        sleep 0.1
    done
    if [[ ! -s "$state/port" ]]; then
        echo "the cloud emulator did not start in time" >&2
        return 1
    fi
    port=$(cat "$state/port")
    tile_port=$(cat "$state/tileport")
    rtsp_port=$(cat "$state/rtspport")
}
