#!/usr/bin/env bash
# The test command: installs what is missing, builds the sanitizer build (clang, AddressSanitizer
# and UBSan, tests and fuzz targets in one build), runs every test program, then each fuzz target
# for QB_FUZZ_SECONDS seconds (default 10). Alongside the tests and the fuzzing it builds the
# shipped build (gcc -O3: the player, its tools and the benchmarks) and fails when that fails.
# Both builds treat warnings as errors.
#   scripts/test.sh              everything
#   scripts/test.sh -L REGEX     only the tests whose label matches REGEX (labels: the test folders'
#                                names, and layout); builds only the test programs it selects (all
#                                of them when that cannot be told) and skips fuzzing and the
#                                shipped build
# Other arguments go to ctest. A test case that runs for minutes is taken as hung (a program slow
# as a whole, on a busy machine, is not); QB_TEST_TIMEOUT_SCALE=N (a whole number from 1 to 100)
# multiplies every time limit, for a machine far slower still.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QB_WERROR=ON

patterns=()
unsure=0
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
    case "${args[$i]}" in
        -LE | --label-exclude) unsure=1; i=$((i + 1)) ;;
        -LE* | --label-exclude=*) unsure=1 ;;
        -L | --label-regex) patterns+=("${args[$((i + 1))]:-}"); i=$((i + 1)) ;;
        --label-regex=*) patterns+=("${args[$i]#--label-regex=}") ;;
        -L*) patterns+=("${args[$i]#-L}") ;;
    esac
done

# The test programs whose label matches one of the patterns (ctest takes them as regular
# expressions); prints nothing and fails when a pattern is not one bash can read.
selected_programs() {
    local label pattern status
    mapfile -t known < <(ctest --test-dir build/asan --print-labels | sed -n 's/^ \+//p')
    for label in "${known[@]}"; do
        for pattern in "${patterns[@]}"; do
            status=0
            [[ "$label" =~ $pattern ]] || status=$?
            [ "$status" -ne 2 ] || return 1
            if [ "$status" -eq 0 ]; then
                if ninja -C build/asan -t query "${label}_tests" >/dev/null 2>&1; then
                    echo "${label}_tests"
                fi
                break
            fi
        done
    done
}

labelled=0
[ ${#patterns[@]} -eq 0 ] || labelled=1
if [ "$labelled" -eq 0 ]; then
    bash scripts/build.sh asan
else
    bash scripts/build.sh asan --configure-only
    programs=""
    if [ "$unsure" -eq 0 ] && programs="$(selected_programs)"; then
        mapfile -t targets < <(printf '%s' "$programs" | sed '/^$/d')
        [ ${#targets[@]} -eq 0 ] || bash scripts/build.sh asan "${targets[@]}"
    else
        bash scripts/build.sh asan
    fi
fi

# The shipped build goes on beside the tests, which leave the cores idle while the program's own
# runs wait for their frames.
release_pid=""
release_log=build/release-build.log
if [ "$labelled" -eq 0 ]; then
    mkdir -p build
    nice -n 10 bash scripts/build.sh release quillborn4-player vox write-sample-game bench_all >"$release_log" 2>&1 &
    release_pid=$!
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QB_HEADLESS=1
status=0
mkdir -p build
ctest_log=build/ctest.log
fuzz_log=build/fuzz.log
# ctest's own list of what failed ("N:name" a line), written by a run that ran tests; an earlier
# run's list is removed first, so that a ctest that fails without running any names nothing stale.
failed_list=build/asan/Testing/Temporary/LastTestsFailed.log
rm -f "$failed_list"
set +e
ctest --test-dir build/asan --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee "$ctest_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
set -e
failed=()
if [ "$status" -ne 0 ] && [ -f "$failed_list" ]; then
    mapfile -t failed < <(sed 's/^[0-9]*://' "$failed_list")
fi
# A program with a case that ran out of time has said so and named the case; the way to more time
# is said again here, where it is not lost among the other programs' output.
if grep -qE '\*\*\*Timeout|: timed out after [0-9]+ s' "$ctest_log"; then
    echo "test.sh: a test ran out of time, most likely hung (see above); were it only slow, on a machine" \
        "far slower than a busy one, give it more time with QB_TEST_TIMEOUT_SCALE=N" \
        "(QB_TEST_TIMEOUT_SCALE=3 bash scripts/test.sh)"
fi
ran="$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$ctest_log" | tail -1)"
if [ "$status" -ne 0 ] && [ -z "$ran" ]; then
    summary="ctest failed without running the test programs"
    failed+=("ctest")
else
    summary="${ran:-0} test programs: $((${ran:-0} - ${#failed[@]})) passed, ${#failed[@]} failed"
fi
if [ "$labelled" -eq 0 ]; then
    set +e
    bash scripts/fuzz.sh 2>&1 | tee "$fuzz_log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    set -e
    fuzzed="$(grep -c '^fuzzing ' "$fuzz_log" || true)"
    mapfile -t fuzz_failed < <(sed -n 's/^fuzz target \(.*\) failed:$/\1/p' "$fuzz_log")
    failed+=("${fuzz_failed[@]}")
    summary+="; $fuzzed fuzz targets: $((fuzzed - ${#fuzz_failed[@]})) passed, ${#fuzz_failed[@]} failed"
    if wait "$release_pid"; then
        summary+="; the shipped build built"
    else
        echo "the shipped build (build/release) failed:"
        tail -60 "$release_log"
        status=1
        failed+=("the shipped build")
        summary+="; the shipped build failed"
    fi
fi
# One closing line, so that the outcome is not lost above the fuzzing's output.
if [ "$status" -eq 0 ]; then
    echo "test.sh: passed - $summary"
else
    echo "test.sh: FAILED - $summary${failed[*]:+ (failed: ${failed[*]})}"
fi
exit "$status"
