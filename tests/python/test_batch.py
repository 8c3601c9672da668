# A million points through the package against the library's batch called
# once on the whole array: the blocks the package cuts the array into, and
# its reading of float64 and strided arrays, change no bit.

import os

import numpy as np
import pytest

import viewing
from conftest import assert_same_bits, projected_anyway

# The whole batch comes from the test-only extension, which the CMake build
# puts beside the package; an installed package has none. Where the build
# is tested, its absence is a failure.
if os.environ.get("VIEWING_TESTING_REQUIRED"):
    import _viewing_testing
else:
    _viewing_testing = pytest.importorskip(
        "_viewing_testing", reason="the test-only extension _viewing_testing (the library's batch on a whole array) "
                                   "is built only in the CMake build tree, never installed with the package")

N = 10**6


@pytest.fixture(scope="module")
def points():
    rng = np.random.default_rng(20261231)
    p = rng.uniform(-50, 50, (N, 3)).astype(np.float32)
    # Points of every magnitude, and in the eye's plane, behind it, on the axis.
    p[::7] *= np.float32(2.0) ** rng.integers(-140, 120, (len(p[::7]), 1)).astype(np.float32)
    p[::11, 2] = 0
    p[::13] = 0
    p[::17, 0] = np.inf
    p[::19, 1] = np.nan
    return p


CAMERAS = [
    ((3, 3, -30), (1, 1, 1), 60, 320, 200),
    ((-7.25, 12, 40), (0, 0, 0), 90, 1920, 1080),
    ((0, 0, 0), (0, 0, 1), 0.5, 1, 1000),  # a raster taller than wide: the extension's, the package refuses it
]


@pytest.mark.parametrize("look_from, look_at, fov, width, height", CAMERAS)
def test_projection_of_a_million_points_equals_the_whole_batch(points, look_from, look_at, fov, width, height):
    m = viewing.view_matrix(look_from, look_at)
    view, sx, sy = _viewing_testing.project_points_whole(m, points, fov, width, height)
    expected = np.column_stack([sx, sy])
    assert_same_bits(projected_anyway(m, points, fov, width, height), expected, what="float32")
    # The same values as float64 and through strided views.
    assert_same_bits(projected_anyway(m, points.astype(np.float64), fov, width, height), expected,
                     what="float64")
    assert_same_bits(projected_anyway(m, np.asfortranarray(points), fov, width, height), expected,
                     what="Fortran order")
    assert_same_bits(projected_anyway(m, points[::-1], fov, width, height), expected[::-1],
                     what="rows reversed")


def test_an_unaligned_float32_array_is_read_as_any_other(points):
    m = viewing.view_matrix(*CAMERAS[0][:2])
    raw = np.zeros(points.nbytes + 1, np.uint8)
    unaligned = np.frombuffer(raw.data, np.float32, count=points.size, offset=1).reshape(points.shape)
    assert not unaligned.flags.aligned
    unaligned[...] = points
    assert_same_bits(viewing.project_points(m, unaligned, 60, 320, 200), viewing.project_points(m, points, 60, 320, 200))


@pytest.mark.parametrize("threads", [0, 2, 3, 7])
def test_every_count_of_threads_gives_the_bits_of_one(points, threads):
    m = viewing.view_matrix(*CAMERAS[1][:2])
    odd = points[5:-3]  # neither starts nor ends on a block of the batch
    for what, a in [("float32", odd), ("float64", odd.astype(np.float64)), ("rows reversed", odd[::-1])]:
        assert_same_bits(viewing.project_points(m, a, 90, 1920, 1080, threads=threads),
                         viewing.project_points(m, a, 90, 1920, 1080), what=what)
        assert_same_bits(viewing.transform_points(m, a, threads=threads), viewing.transform_points(m, a), what=what)


@pytest.mark.parametrize("threads", [0, 2, 7])
def test_on_threads_the_first_inexact_value_is_named(points, threads):
    # Each worker reads its own slices: the refusal still names the value
    # nearest the start, whichever slice is read first.
    m = viewing.view_matrix(*CAMERAS[0][:2])
    a = points[:300000].astype(np.float64)
    a[290000, 1] = 0.1
    a[150001, 2] = 0.3
    for call in (lambda: viewing.project_points(m, a, 60, 320, 200, threads=threads),
                 lambda: viewing.transform_points(m, a, threads=threads)):
        with pytest.raises(ValueError, match=r"^points\[150001, 2\] = 0.29999999999999999 is not exactly"):
            call()


@pytest.mark.parametrize("look_from, look_at", [c[:2] for c in CAMERAS])
def test_transform_of_a_million_points_equals_the_whole_batch(points, look_from, look_at):
    m = viewing.view_matrix(look_from, look_at)
    expected = _viewing_testing.transform_points_whole(m, points)
    assert_same_bits(viewing.transform_points(m, points), expected, what="float32")
    assert_same_bits(viewing.transform_points(m, points.astype(np.float64)[::-1]), expected[::-1],
                     what="float64, rows reversed")


def test_the_whole_batch_agrees_with_the_stored_projection():
    # The reference itself: the library's batch, the stored worked example.
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    _, sx, sy = _viewing_testing.project_points_whole(m, np.array([[1, 1, 1]], np.float32), 60, 320, 200)
    assert (sx[0], sy[0]) == (160, 100)


# out=: the caller's array is written and returned, with the bits of a new
# one; anything but the result's own dtype, shape and layout is refused by
# name, and so is an array that overlaps the points.
def test_out_is_written_and_returned_with_the_same_bits():
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    p = np.random.default_rng(7).uniform(-50, 50, (5000, 3)).astype(np.float32)
    for threads in (1, 3):
        out = np.empty((len(p), 2), np.float32, order="F")
        assert viewing.project_points(m, p, 60, 800, 600, threads=threads, out=out) is out
        assert_same_bits(out, viewing.project_points(m, p, 60, 800, 600, threads=threads))
        view = np.empty((len(p), 3), np.float32)
        assert viewing.transform_points(m, p, threads=threads, out=view) is view
        assert_same_bits(view, viewing.transform_points(m, p, threads=threads))
    # float64 points are converted as they are read, into the caller's array too.
    out = np.empty((len(p), 2), np.float32, order="F")
    viewing.project_points(m, p.astype(np.float64), 60, 800, 600, out=out)
    assert_same_bits(out, viewing.project_points(m, p, 60, 800, 600))


@pytest.mark.parametrize("make, error, words", [
    (lambda n: [[0.0, 0.0]] * n, TypeError, "out: expected a numpy array, not list"),
    (lambda n: np.empty((n, 2), np.float64, order="F"), TypeError, "out: expected float32"),
    (lambda n: np.empty((n, 2), ">f4", order="F"), TypeError, "out: expected float32"),
    (lambda n: np.empty((n + 1, 2), np.float32, order="F"), ValueError, "out: expected shape (4, 2)"),
    (lambda n: np.empty((n, 2), np.float32), ValueError, "out: expected a Fortran-contiguous array"),
    (lambda n: np.empty((n, 4), np.float32, order="F")[:, ::2], ValueError, "out: expected a Fortran-contiguous"),
])
def test_out_refused(make, error, words):
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    p = np.ones((4, 3), np.float32)
    with pytest.raises(error) as e:
        viewing.project_points(m, p, 60, 800, 600, out=make(len(p)))
    assert str(e.value).startswith(words)


def test_out_refused_read_only_or_over_the_points():
    m = viewing.view_matrix((3, 3, -30), (1, 1, 1))
    p = np.ones((4, 3), np.float32)
    frozen = np.empty((4, 3), np.float32)
    frozen.flags.writeable = False
    with pytest.raises(ValueError, match="out: the array is read-only"):
        viewing.transform_points(m, p, out=frozen)
    with pytest.raises(ValueError, match="out: shares memory with the points"):
        viewing.transform_points(m, p, out=p)
    with pytest.raises(ValueError, match="out: expected a C-contiguous array"):
        viewing.transform_points(m, p, out=np.empty((4, 3), np.float32, order="F"))
