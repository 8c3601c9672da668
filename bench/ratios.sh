#!/usr/bin/env bash
# Runs a benchmark binary and prints each benchmark's throughput relative to
# the others, from one run.
set -euo pipefail
"$@" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
awk -F, '
  /_median"?,/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    rate[name] = $7; order[++n] = name
  }
  END {
    printf "%-28s %14s\n", "benchmark", "points/s"
    for (i = 1; i <= n; i++) printf "%-28s %14.4g\n", order[i], rate[order[i]]
    print ""
    for (i = 1; i <= n; i++) for (j = 1; j <= n; j++)
      if (i != j && order[i] ~ /ProjectPoints/)
        printf "%s / %s = %.2f\n", order[i], order[j], rate[order[i]] / rate[order[j]]
  }'
