"""project_points from Python against the library's batch on the same 2^20
points, in the same run: what the Python layer, the argument checks and the
reading of the array cost. project_points reads a C-ordered float32 array
where it is, through ProjectPointsToScreen, the call it is measured against;
ProjectPoints, which writes the view coordinates over its points, is timed
too. The runs of each alternate (a shared machine's load then weighs on all
alike); prints the best of each. Every run first copies its input, untimed,
so that every run starts with its input as fresh in the caches, whatever
the run before it read.

    PYTHONPATH=build/default/python/package taskset -c 7 python3 bench/python_bench.py

With --threads N ..., project_points on 2^24 points with threads=N instead,
float64 against float32 in the same run: each worker reads and checks the
float64 values of its own slices, so that the check is spread over the
threads as the projection is.

    PYTHONPATH=build/default/python/package taskset -c 0-7 python3 bench/python_bench.py --threads 2 4 8

With --points K, on 2^K points in place of 2^20 (--points 24: where a new
result array's first writes cost most, against project_points writing into
the caller's array with out=).

    PYTHONPATH=build/default/python/package taskset -c 7 python3 bench/python_bench.py --points 24
"""

import sys
import time

import numpy as np

import viewing

try:
    import _viewing_testing
except ImportError:
    raise SystemExit("python_bench.py: no _viewing_testing (the test-only extension): run it against the CMake "
                     "build tree's package, PYTHONPATH=build/default/python/package") from None

REPEATS = 30


def timed(run, warm):
    warm()
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def main(points_log2=20):
    POINTS = 1 << points_log2
    rng = np.random.default_rng(7)
    points = rng.uniform(-10, 10, (POINTS, 3)).astype(np.float32)
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    as_double = points.astype(np.float64)
    scratch, scratch_double = np.empty_like(points), np.empty_like(as_double)
    result = np.zeros((POINTS, 2), np.float32, order="F")
    warm = lambda: np.copyto(scratch, points)  # noqa: E731
    screen = _viewing_testing.time_project_points_to_screen_whole
    whole = _viewing_testing.time_project_points_whole
    reference = "C++ ProjectPointsToScreen"
    runs = {
        reference: lambda: (warm(), screen(m, points, 60, 320, 200, 1))[1],
        # The points copied back, untimed, before the run.
        "C++ ProjectPoints": lambda: (warm(), whole(m, points, 60, 320, 200, 1))[1],
        "project_points, float32": lambda: timed(lambda: viewing.project_points(m, points, 60, 320, 200), warm),
        # Into the caller's array, written once before the runs.
        "project_points, float32, out=": lambda: timed(
            lambda: viewing.project_points(m, points, 60, 320, 200, out=result), warm),
        "project_points, float64": lambda: timed(lambda: viewing.project_points(m, as_double, 60, 320, 200),
                                                 lambda: np.copyto(scratch_double, as_double)),
    }
    best = {name: float("inf") for name in runs}
    for _ in range(REPEATS):
        for name, run in runs.items():
            best[name] = min(best[name], run())
    cpp = best[reference]
    print(f"{POINTS} points, best of {REPEATS}")
    for name, seconds in best.items():
        print(f"  {name:34s} {seconds * 1e3:8.2f} ms  {POINTS / seconds / 1e6:7.1f} M points/s  "
              f"{seconds / cpp:5.2f}x the {reference} time")


THREAD_POINTS = 1 << 24
THREAD_REPEATS = 9


def on_threads(counts):
    rng = np.random.default_rng(7)
    points = rng.uniform(-10, 10, (THREAD_POINTS, 3)).astype(np.float32)
    as_double = points.astype(np.float64)
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    print(f"{THREAD_POINTS} points, best of {THREAD_REPEATS}")
    for n in counts:
        runs = {kind: (lambda a=a: timed(lambda: viewing.project_points(m, a, 60, 320, 200, threads=n), lambda: None))
                for kind, a in (("float32", points), ("float64", as_double))}
        best = {kind: float("inf") for kind in runs}
        for _ in range(THREAD_REPEATS):
            for kind, run in runs.items():
                best[kind] = min(best[kind], run())
        print(f"  threads={n:<3d} float32 {best['float32'] * 1e3:8.2f} ms  float64 {best['float64'] * 1e3:8.2f} ms  "
              f"float64 / float32 {best['float64'] / best['float32']:5.2f}x")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--threads"]:
        on_threads([int(n) for n in sys.argv[2:]] or [1, 2, 4, 8])
    elif sys.argv[1:2] == ["--points"]:
        main(int(sys.argv[2]))
    else:
        main()
