#!/usr/bin/env bash
# Fuzzes the readers of what the cloud sends with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   bench/fuzz/run.sh [SECONDS] [TARGET...]
#
# Installs what the project builds with, and clang and its runtime, when they are missing
# (as root), configures the project with clang into build/fuzz (ZZ_FUZZ=ON: the core library
# instrumented, the targets of bench/fuzz/CMakeLists.txt), builds the targets and runs each
# for SECONDS (default 60), by
# default every target (camera-list, settings-reply, ...), several at a time: one less than
# the processors, at most 6. Each starts from a copy of its committed corpus
# (bench/fuzz/corpus/TARGET) in a run folder of its own under build/fuzz/runs/, where the
# inputs it finds go, with its dictionary (bench/fuzz/dict/TARGET.dict). Prints per target
# the executions, the coverage and any crash, leak, time-out or memory file it wrote; exits 1
# when any target failed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
here="$root/bench/fuzz"
build="$root/build/fuzz"

seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
all_targets=()
for source in "$here"/*.cpp; do
    name="$(basename "$source" .cpp)"
    [[ $name == FuzzInput ]] || all_targets+=("$name")
done
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
    if [[ ! -f "$here/$target.cpp" ]]; then
        echo "fuzz: no target $target (there are: ${all_targets[*]})" >&2
        exit 2
    fi
done

# The project's own packages, then the fuzzer's compiler and runtime.
"$root/scripts/install-deps.sh"
missing=()
for package in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "fuzz: ${missing[*]} missing; run as root to install them" >&2
        exit 1
    fi
    echo "fuzz: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

mkdir -p "$build"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" -DZZ_FUZZ=ON \
    >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
}
build_targets=()
for target in "${targets[@]}"; do
    build_targets+=("fuzz-$target")
done
cmake --build "$build" -j 8 --target "${build_targets[@]}" >"$build/build.log" 2>&1 || {
    tail -n 50 "$build/build.log" >&2
    exit 1
}

processors=$(nproc)
jobs=$((processors > 1 ? processors - 1 : 1))
((jobs <= 6)) || jobs=6

runs="$build/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$runs"
symbolizer=""
for candidate in llvm-symbolizer /usr/lib/llvm-14/bin/llvm-symbolizer; do
    if command -v "$candidate" >/dev/null 2>&1; then
        symbolizer="$(command -v "$candidate")"
        break
    fi
done
# A smaller quarantine of freed memory than the 256 MB default: it still holds the frees of
# hundreds of inputs, and six targets at once stay near 100 MB each instead of 1 GB.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=64${symbolizer:+:external_symbolizer_path=$symbolizer}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fuzz_one() {
    local target=$1 run="$runs/$1"
    mkdir -p "$run/corpus" "$run/found"
    cp -r "$here/corpus/$target/." "$run/corpus/" 2>/dev/null || true
    local dict=()
    [[ -f "$here/dict/$target.dict" ]] && dict=("-dict=$here/dict/$target.dict")
    set +e
    "$build/bench/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/found/" "${dict[@]}" \
        "$run/corpus" >"$run/log" 2>&1
    echo $? >"$run/exit"
}

echo "fuzz: ${#targets[@]} target(s), $seconds s each, $jobs at a time; runs in $runs"
running=0
for target in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
wait

failed=0
printf '%-16s %12s %8s %8s %8s  %s\n' target runs cov ft corpus result
for target in "${targets[@]}"; do
    run="$runs/$target"
    log="$run/log"
    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1 || true)
    # A target that was killed wrote no final figures: its last status line counts.
    [[ -n $executions ]] || executions=$(grep -o '^#[0-9]*' <<<"$last" | tr -d '#' || true)
    cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*$' || true)
    ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*$' || true)
    corpus=$(find "$run/corpus" -type f | wc -l)
    found=$(find "$run/found" -type f | sort)
    code=$(cat "$run/exit" 2>/dev/null || echo "?")
    result="ok"
    if [[ -n $found || $code != 0 ]]; then
        failed=1
        result="FAILED (exit $code): ${found:-see $log}"
        result="${result//$'\n'/ }"
        if [[ $code =~ ^[0-9]+$ ]] && ((code >= 128)); then
            result="$result; killed by signal $((code - 128))"
        fi
        # On a loaded machine a stall of the whole machine reads as a time-out: say whether
        # the input hangs again on its own.
        for file in $found; do
            [[ $(basename "$file") == timeout-* ]] || continue
            replay="$run/$(basename "$file").replay"
            if "$build/bench/fuzz/fuzz-$target" -timeout=10 -runs=1 "$file" >"$replay" 2>&1; then
                result="$result; $(basename "$file") ran $(grep -o 'in [0-9]* ms' "$replay" |
                    head -n 1) on replay"
            else
                result="$result; $(basename "$file") hangs again on replay"
            fi
        done
    fi
    printf '%-16s %12s %8s %8s %8s  %s\n' "$target" "${executions:-?}" "${cov:-?}" "${ft:-?}" \
        "$corpus" "$result"
done
if ((failed)); then
    echo "fuzz: a target failed; its log (runs folder above) has the report"
    exit 1
fi
echo "fuzz: no crash, leak or time-out in ${#targets[@]} target(s) of $seconds s"
