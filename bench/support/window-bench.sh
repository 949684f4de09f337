# What the window benchmarks' run.sh share; source it, then
#
#   run_window_bench TARGET [BUILD_DIR] [ARGS...]
#
# builds TARGET (and the cloud emulator) in BUILD_DIR (default build/relwithdebinfo, what
# scripts/build.sh makes) and runs build/bench/TARGET with ARGS under Xvfb, on a screen of
# the --size among ARGS (default 1280x800), in a session bus with an unlocked keyring of its
# own (the demo account signs in through the real credential store). Home, preferences,
# keyring and caches live in a folder of the run's own, so nothing is left behind and no
# earlier run's pictures or tiles are on disk. Needs xvfb-run, dbus-run-session and
# gnome-keyring.
run_window_bench() {
    local target=$1
    shift
    local root build size="1280x800" i
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    build="$root/build/relwithdebinfo"
    if [[ $# -gt 0 && "$1" != --* ]]; then
        build="$(cd "$1" && pwd)"
        shift
    fi
    local args=("$@")
    for ((i = 0; i < ${#args[@]}; i++)); do
        [[ "${args[$i]}" == --size ]] && size="${args[$((i + 1))]}"
    done

    cmake --build "$build" --target "$target" zeroziz-cloud-emulator >/dev/null

    bench_state="$(mktemp -d)"
    trap 'rm -rf "$bench_state"' EXIT
    HOME="$bench_state" XDG_DATA_HOME="$bench_state/data" XDG_CACHE_HOME="$bench_state/cache" \
        XDG_CONFIG_HOME="$bench_state/config" QT_LOGGING_RULES="zeroziz.*.debug=false" \
        dbus-run-session -- bash -c '
        echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        xvfb-run -a -s "-screen 0 $1" "${@:2}"
    ' bash "${size}x24" "$build/bench/$target" "$@"
}
