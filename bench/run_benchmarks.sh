#!/bin/sh
# Runs the benchmark programs with repetitions and prints their medians and
# ratios (bench/summarise.py). Usage:
#   bench/run_benchmarks.sh [BUILD_DIR] [tick|frame|all] [REPETITIONS]
# BUILD_DIR defaults to build-bench (configured with -DVALDRIN_BENCHMARKS=ON
# -DCMAKE_BUILD_TYPE=Release); the JSON results go to BUILD_DIR/results/.
# Extra Google Benchmark flags can be given in BENCH_FLAGS, for example
#   BENCH_FLAGS=--benchmark_filter=LogicTick bench/run_benchmarks.sh build-bench tick
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# Absolute: the programs make the run folder their working folder.
build=$(cd "${1:-$here/../build-bench}" && pwd)
which=${2:-all}
reps=${3:-5}
mkdir -p "$build/results"
cmake --build "$build" -j4 --target tick_bench frame_bench >/dev/null

run() {
    name=$1
    # Interleaved repetitions spread the noise of a shared machine evenly.
    "$build/bench/$name/$name" --benchmark_repetitions="$reps" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$build/results/$name.json" --benchmark_out_format=json \
        ${BENCH_FLAGS:-} >"$build/results/$name.txt"
    echo "$build/results/$name.json"
}

files=""
case "$which" in
    tick) files=$(run tick_bench) ;;
    frame) files=$(run frame_bench) ;;
    all) files="$(run tick_bench) $(run frame_bench)" ;;
    *) echo "usage: $0 [BUILD_DIR] [tick|frame|all] [REPETITIONS]" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086
python3 "$here/summarise.py" $files
