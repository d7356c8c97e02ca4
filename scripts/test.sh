#!/usr/bin/env bash
# Installs what is missing, builds Scrivolt and runs every test headless:
# the full suite, the program folder installed, upgraded and packed, the suite
# that needs no browser again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short, bounded run of every fuzzer.
# Here, unlike in a user's build, every compiler warning stops the build.
# Then all of it once more inside a Debian 13 root (scripts/test-debian13.sh),
# against the Qt and browser engine of that release, unless this already runs
# there or SCRIVOLT_DEBIAN13=skip asks to leave it out.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$top/scripts/install-deps.sh" --test
export QT_QPA_PLATFORM=offscreen
strict=(-DSCRIVOLT_WARNINGS_AS_ERRORS=ON)

# Every suite that passes adds its count to the closing summary; the first
# failure stops the script with a non-zero status.
passed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
count_ctest() {
    local n
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${n:-0}))
}

echo "== Build and run the test suite"
configure_and_build "$top/build" "${strict[@]}"
"$top/scripts/with-keyring.sh" \
    ctest --test-dir "$top/build" --output-on-failure -j "$jobs" | tee "$log"
count_ctest

echo "== The program folder: installed, installed again over a user's files, menu entry, archive"
"$top/scripts/check-package.sh" "$top/build" | tee "$log"
passed=$((passed + $(grep -c '^-- package: ' "$log")))

echo "== The tests that need no browser, under the sanitizers"
configure_and_build "$top/build-sanitize" \
    -DSCRIVOLT_WITH_GUI=OFF -DSCRIVOLT_SANITIZE=ON -DSCRIVOLT_BENCH=OFF "${strict[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$top/tests/sanitizer-leaks.supp" \
    "$top/scripts/with-keyring.sh" \
    ctest --test-dir "$top/build-sanitize" --output-on-failure -j "$jobs" | tee "$log"
count_ctest

echo "== Fuzzing the readers of outside files"
CC=clang CXX=clang++ configure_and_build "$top/build-fuzz" \
    -DSCRIVOLT_WITH_GUI=OFF -DSCRIVOLT_FUZZ=ON -DSCRIVOLT_BENCH=OFF "${strict[@]}"
"$top/scripts/fuzz.sh" "$top/build-fuzz" "${SCRIVOLT_FUZZ_SECONDS:-45}" | tee "$log"
passed=$((passed + $(grep -c '^-- fuzz_' "$log")))

# Inside the Debian 13 root, and on a machine that runs Debian 13 itself, the
# run above already was the Debian 13 run.
if [ -f /etc/scrivolt-debian13-root ] ||
    { [ -r /etc/os-release ] && (. /etc/os-release && [ "${ID:-}" = debian ] && [ "${VERSION_ID:-}" = 13 ]); }; then
    echo
    echo "summary: $passed passed, 0 failed"
    exit 0
fi
if [ "${SCRIVOLT_DEBIAN13:-}" != skip ]; then
    echo "== All of it again in Debian 13"
    # Its closing line is counted here and renamed, so that the last line
    # alone sums up both runs.
    "$top/scripts/test-debian13.sh" 2>&1 | sed -u 's/^summary: \(.*\)$/Debian 13: \1/' | tee "$log"
    n=$(sed -n 's/^Debian 13: \([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${n:?the Debian 13 run ended without its summary}))
fi

echo
echo "summary: $passed passed, 0 failed"
