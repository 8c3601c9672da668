#!/usr/bin/env bash
# Runs each fuzz target for a fixed budget, starting from a copy of its seeds.
# Fails on any crash, leak, timeout or broken contract.
# Usage: run.sh BUILD_DIR [SECONDS_PER_TARGET] [MAX_RUNS]
set -euo pipefail
build=$1
seconds=${2:-120}
runs=${3:-5000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in dialogue library; do
  binary="$build/tests/fuzz/${target}_fuzz"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary was not built (Clang's fuzzer runtime missing?)" >&2
    exit 1
  fi
  mkdir -p "$work/$target"
  cp "$here/seeds/$target/"* "$work/$target/"
  echo "fuzz: $target for ${seconds}s or $runs runs"
  "$binary" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/" "$work/$target" 2>"$work/$target.log" || {
    tail -n 60 "$work/$target.log" >&2
    for a in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$a" ] && { echo "fuzz: failing input $a:" >&2; od -c "$a" | head -20 >&2; }
    done
    exit 1
  }
  grep -E '^(#[0-9]+ +DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
  grep -E 'cov: ' "$work/$target.log" | tail -n 1
done
