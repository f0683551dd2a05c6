#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for N seconds (default 20)
# on seeds made by the writer. Usage: fuzz/run.sh [seconds] [target ...]
# A crash or a sanitizer report stops the run with a non-zero exit code; the input that
# caused it is left in build-fuzz/fuzz-findings/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
shift || true
build="$root/build-fuzz"
jobs="${JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVREL_WITH_QT=OFF -DTAVREL_BENCH=OFF -DTAVREL_FUZZ=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined > /dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" --target fuzz-seeds "${targets[@]}" -j "$jobs"

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/bin/fuzz-seeds" "$seeds" > /dev/null
findings="$build/fuzz-findings"
mkdir -p "$findings"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus" "$seeds/$target"
    echo "== $target (${seconds} s)"
    log="$build/fuzz-$target.log"
    set +e
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$target-" "$corpus" "$seeds/$target" > "$log" 2>&1
    rc=$?
    set -e
    grep -E "^Done [0-9]+ runs" "$log" || true
    if [ "$rc" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz target $target failed (exit $rc); the input is in $findings" >&2
        exit 1
    fi
done
echo "all fuzz targets ran without a finding"
