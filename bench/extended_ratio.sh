#!/usr/bin/env bash
# The batch projection's throughput with the software extended type against
# the hardware one, each the median of three repetitions.
# Usage: extended_ratio.sh HARDWARE_BENCH SOFT_BENCH
set -euo pipefail
rate() {
  "$1" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, '/_median"?,/ { print $7 }'
}
hardware=$(rate "$1")
soft=$(rate "$2")
awk -v h="$hardware" -v s="$soft" 'BEGIN {
  printf "ProjectPoints, long double   %12.4g points/s\n", h
  printf "ProjectPoints, SoftExtended  %12.4g points/s\n", s
  printf "SoftExtended / long double = %.2f\n", s / h
}'
