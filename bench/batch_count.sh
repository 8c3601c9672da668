#!/usr/bin/env bash
# Instructions per point of the batch's kernels: the workload of
# batch_count.cpp under callgrind, one path at a time, each kernel
# function's inclusive count (the whole call: blocks, fallbacks, the tail)
# divided by its 2^16 points.
# Usage: batch_count.sh BATCH_COUNT [PATH...]   (default: Double Sse2 Avx2 Avx512)
set -euo pipefail
bin=$1
shift
[ $# -gt 0 ] || set -- Double Sse2 Avx2 Avx512
out=$(mktemp)
trap 'rm -f "$out" "$out.sums"' EXIT
for path in "$@"; do
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bin" "$path" >"$out.sums" 2>/dev/null
  sed 's/^/checksums /' "$out.sums"
  callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null |
    awk -v path="$path" '/(ProjectAll|ScreenAll|TransformAll)With<(true|false)>/ {
      gsub(",", "", $1)
      match($0, /(ProjectAll|ScreenAll|TransformAll)With/)
      name = substr($0, RSTART, RLENGTH - 4)
      printf "%-7s %-13s %6.2f instructions per point\n", path, name, $1 / 65536
    }'
done
