#!/usr/bin/env bash
# Instructions per operation of the software extended type: the workload of
# soft_extended_count.cpp under callgrind, each of its functions' inclusive
# count divided by its operations (2^16 each, 2^12 points for the projection).
# Usage: soft_extended_count.sh SOFT_EXTENDED_COUNT
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out" "$out.sums"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >"$out.sums" 2>/dev/null
cat "$out.sums"
callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null |
  awk '/Count[A-Za-z]+\(/ {
    gsub(",", "", $1)
    match($0, /Count[A-Za-z]+/)
    name = substr($0, RSTART + 5, RLENGTH - 5)
    n = name == "Project" ? 4096 : 65536
    printf "%-10s %8.1f instructions per %s\n", name, $1 / n, name == "Project" ? "point" : "operation"
  }'
