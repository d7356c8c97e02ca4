#!/usr/bin/env bash
# Runs every fuzzer of a fuzzing build for a bounded time, starting from the
# seed files in tests/fuzz/seeds/<fuzzer>/. Exits non-zero on the first crash;
# the input that crashed is kept in the build folder to become a regular test.
set -euo pipefail
build=$1
seconds=${2:-45}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

found=0
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    found=1
    name=$(basename "$fuzzer")
    corpus="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    seeds="$top/tests/fuzz/seeds/$name"
    [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    echo "-- $name for ${seconds}s"
    "$fuzzer" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 2>&1 | tail -n 12
done
[ "$found" -eq 1 ] || { echo "no fuzzers were built" >&2; exit 1; }
