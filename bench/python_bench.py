"""project_points from Python against the library's batch on the same 2^20
points, in the same run: what the Python layer, the argument checks and the
blocked reading of the array cost. The runs of each alternate (a shared
machine's load then weighs on both alike); prints the best of each. As the
C++ run copies its points back, untimed, before each run, so each Python run
first copies its input, untimed: every run starts with its input as fresh in
the caches, whatever the run before it read.

    PYTHONPATH=build/default/python/package taskset -c 3 python3 bench/python_bench.py
"""

import time

import numpy as np

import viewing

try:
    import _viewing_testing
except ImportError:
    raise SystemExit("python_bench.py: no _viewing_testing (the test-only extension): run it against the CMake "
                     "build tree's package, PYTHONPATH=build/default/python/package") from None

POINTS = 1 << 20
REPEATS = 30


def timed(run, warm):
    warm()
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def main():
    rng = np.random.default_rng(7)
    points = rng.uniform(-10, 10, (POINTS, 3)).astype(np.float32)
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    as_double = points.astype(np.float64)
    scratch, scratch_double = np.empty_like(points), np.empty_like(as_double)
    whole = _viewing_testing.time_project_points_whole
    runs = {
        "C++ ProjectPoints (whole array)": lambda: whole(m, points, 60, 320, 200, 1),
        # ProjectPoints writes the view coordinates over its points; the
        # package copies them (a block at a time) to leave the caller's array
        # as it was, as a C++ caller who keeps the points would.
        "C++ ProjectPoints on a copy": lambda: whole(m, points, 60, 320, 200, 1, copy_timed=True),
        "project_points, float32": lambda: timed(lambda: viewing.project_points(m, points, 60, 320, 200),
                                                 lambda: np.copyto(scratch, points)),
        "project_points, float64": lambda: timed(lambda: viewing.project_points(m, as_double, 60, 320, 200),
                                                 lambda: np.copyto(scratch_double, as_double)),
    }
    best = {name: float("inf") for name in runs}
    for _ in range(REPEATS):
        for name, run in runs.items():
            best[name] = min(best[name], run())
    cpp = best["C++ ProjectPoints (whole array)"]
    rows = list(best.items())
    print(f"{POINTS} points, best of {REPEATS}")
    for name, seconds in rows:
        print(f"  {name:34s} {seconds * 1e3:8.2f} ms  {POINTS / seconds / 1e6:7.1f} M points/s  "
              f"{seconds / cpp:5.2f}x the C++ time")


if __name__ == "__main__":
    main()
