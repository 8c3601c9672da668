#!/usr/bin/env bash
# The single-point loops with the floating-point environment guard against
# the same library built without it, each the median of three repetitions.
# Usage: fp_environment_ratio.sh GUARDED_BENCH UNGUARDED_BENCH
set -euo pipefail
medians() {
  "$1" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, '/_median"?,/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print $1, $7 }'
}
join <(medians "$1" | sort) <(medians "$2" | sort) |
  awk '{ printf "%-24s guarded %10.4g points/s, without %10.4g points/s, extra time %+.1f%%\n", $1, $2, $3, 100 * ($3 / $2 - 1) }'
