#!/usr/bin/env bash
# Runs the projection benchmark, and the GLM part of its build for this
# machine's processor when given, and prints each throughput and the ratios
# of ProjectPoints to the others (medians of three repetitions).
# Usage: ratios.sh BENCH [NATIVE_BENCH]
set -euo pipefail
run() {
  "$@" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null
}
{
  run "$1"
  if [ $# -ge 2 ]; then run "$2" --benchmark_filter=Glm | sed 's/^"\{0,1\}Glm[A-Za-z]*/& -march=native/'; fi
} |
awk -F, '
  /_median"?,/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    rate[name] = $7; order[++n] = name
  }
  END {
    printf "%-36s %14s\n", "benchmark", "points/s"
    for (i = 1; i <= n; i++) printf "%-36s %14.4g\n", order[i], rate[order[i]]
    print ""
    for (i = 1; i <= n; i++)
      if (order[i] != "ProjectPoints")
        printf "ProjectPoints / %-34s %.2f\n", order[i], rate["ProjectPoints"] / rate[order[i]]
  }'
