#!/usr/bin/env bash
# Runs threads_bench ROUNDS times and prints, for each function and count of
# threads, the median over the rounds of its rate, the memcpy's, their ratio
# and the rate over one thread's, with the lowest and highest of each.
# Usage: threads_rounds.sh BENCH [ROUNDS] [REPEATS]   (default 3 rounds of 7)
set -euo pipefail
bench=$1 rounds=${2:-3} repeats=${3:-7}
for ((r = 0; r < rounds; r++)); do "$bench" "$repeats"; done |
awk '
  $2 == "threads" {
    key = $1 " " $3 " " $5
    if (!(key in n)) order[++keys] = key
    i = ++n[key]
    rate[key, i] = $6; copy[key, i] = $8; ratio[key, i] = $10; one[key, i] = $12
  }
  NR == 1 { print }
  function show(a, key,   v, i, j, t, m) {
    m = n[key]
    for (i = 1; i <= m; i++) v[i] = a[key, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return sprintf("%.3g (%.3g-%.3g)", v[int((m + 1) / 2)], v[1], v[m])
  }
  END {
    printf "%-21s %7s %7s  %-26s %-26s %-20s %s\n", "function", "threads", "workers", "points/s", "memcpy points/s",
           "ratio", "over one thread"
    for (k = 1; k <= keys; k++) {
      split(order[k], f, " ")
      printf "%-21s %7s %7s  %-26s %-26s %-20s %s\n", f[1], f[2], f[3], show(rate, order[k]), show(copy, order[k]),
             show(ratio, order[k]), show(one, order[k])
    }
  }'
