#!/usr/bin/env bash
# What CI runs beyond the normal build and tests:
#   1. the sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer)
#      and every test in it, whole games in virtual time included;
#   2. the fuzz build (clang, libFuzzer) and each fuzz target briefly on the
#      seed corpora made from the generated packs;
#   3. the 32-bit Windows release, built and run under Wine (ci-windows.sh);
#   4. the Debian package, checked and run from a scratch root (ci-package.sh);
#   5. the browser build, played in headless Chromium (ci-web.sh).
# Build folders: build-asan, build-fuzz, build-win. A fuzz finding is kept
# under build-fuzz/fuzz/findings/. FUZZ_SECONDS sets each target's run (30 s).
# The tests' output goes to $VALDRIN_TEST_LOGS (see scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh test
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
fuzz_seconds=${FUZZ_SECONDS:-30}

started=$SECONDS
step_started=$SECONDS
step() {
    echo "[ci-extra] $* (at $((SECONDS - started)) s)"
    step_started=$SECONDS
}
step_done() { echo "[ci-extra] $1 took $((SECONDS - step_started)) s"; }

# Headless: no test may open a window on the user's display.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# ---- 1. Sanitizers ---------------------------------------------------------------
step "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_SANITIZE=ON -DVALDRIN_TESTS=ON \
    -DVALDRIN_BENCHMARKS=OFF -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_FUZZ=OFF
cmake --build build-asan -j "$jobs"
step_done "sanitizer build"

step "tests under the sanitizers"
# Any fault stops the test with a stack; the memory files the game keeps on
# purpose until it ends are not leaks (see the suppressions file).
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/bad_files/lsan.supp:print_suppressions=0
# The end-to-end tests run the game in an X server: at exit the system's X and
# D-Bus libraries leak, some of them unloaded by SDL before the leak check, so
# those tests run without the leak check (every other check stays on).
scripts/ctest-step.sh asan build-asan -j "$jobs" -E '^e2e_'
LSAN_OPTIONS=$LSAN_OPTIONS:detect_leaks=0 scripts/ctest-step.sh asan-e2e build-asan -R '^e2e_'
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
step_done "tests under the sanitizers"

# ---- 2. Fuzzing --------------------------------------------------------------------
step "fuzz build"
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVALDRIN_FUZZ=ON -DVALDRIN_TESTS=OFF \
        -DVALDRIN_BENCHMARKS=OFF
else
    cmake -S . -B build-fuzz -DVALDRIN_FUZZ=ON
fi
cmake --build build-fuzz -j "$jobs" --target valdrin_fuzz
step_done "fuzz build"

fuzz_dir=build-fuzz/fuzz
mkdir -p "$fuzz_dir/findings"
fuzz_failed=0
for target in pack_walk font pack_reader; do
    step "fuzzing $target for $fuzz_seconds s"
    corpus=$fuzz_dir/corpus-pack
    [ "$target" = font ] && corpus=$fuzz_dir/corpus-font
    # New inputs go to a scratch folder; the seed corpus stays as generated.
    scratch=$(mktemp -d)
    status=0
    "$fuzz_dir/fuzz_$target" -max_total_time="$fuzz_seconds" -close_fd_mask=3 \
        -print_final_stats=1 -artifact_prefix="$fuzz_dir/findings/$target-" \
        "$scratch" "$corpus" >"$fuzz_dir/$target.log" 2>&1 || status=$?
    rm -rf "$scratch"
    grep -E '^Done [0-9]+ runs' "$fuzz_dir/$target.log" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz_$target found a fault (status $status); input kept in $fuzz_dir/findings/:"
        grep -E -A40 '^==[0-9]+==ERROR|runtime error|deadly signal' "$fuzz_dir/$target.log" | head -60
        fuzz_failed=1
    fi
    step_done "fuzzing $target"
done
[ "$fuzz_failed" -eq 0 ] || exit 1

# ---- 3. Windows -------------------------------------------------------------------
step "Windows release under Wine"; scripts/ci-windows.sh; step_done "Windows release under Wine"

step "Debian package"; scripts/ci-package.sh; step_done "Debian package"
step "browser build and session"; scripts/ci-web.sh; step_done "browser build and session"

echo "[ci-extra] all extra checks passed in $((SECONDS - started)) s"
