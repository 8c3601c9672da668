# What the package takes and what it refuses: no input is rounded or reshaped
# silently, and each refusal is the error its kind calls for.

import ctypes
import pickle
import re
import sys
import threading
import warnings

import numpy as np
import pytest

import viewing
from viewing import _viewing
from conftest import assert_same_bits, bits

FROM, AT = (3, 3, -30), (1, 1, 1)
M = viewing.view_matrix(FROM, AT)
POINTS = np.array([[1, 2, 3], [-4.5, 0.25, 7], [0, 0, 0]], dtype=np.float32)


def project(points=POINTS, matrix=M, fov=60, width=320, height=200, **options):
    return viewing.project_points(matrix, points, fov, width, height, **options)


@pytest.mark.parametrize("look_from, look_at, domain", [
    ((3, 3, -30), (1, 1, 1), "Usable"),
    ((1, 2, 3), (1, 2, 3), "SamePoint"),
    ((1, 2, 3), (1, -7, 3), "Vertical"),
    ((0, 0, 0), (3 * 2.0**-149, 1, 2.0**-149), "Vertical"),  # N's horizontal part subnormal both ways
    ((0, 0, 0), (2.0**-149, 1, 0), "Usable"),  # subnormal one way only: V is still a unit
    ((0, 0, np.inf), (0, 0, 0), "OutOfRange"),
    ((0, 0, np.nan), (0, 0, 0), "OutOfRange"),
    ((-3e38, 0, 0), (3e38, 0, 0), "OutOfRange"),  # the difference overflows
])
def test_domains_and_the_reason_for_no_frame(look_from, look_at, domain):
    look_from, look_at = np.float32(look_from), np.float32(look_at)
    assert viewing.frame_domain(look_from, look_at) == domain
    if domain == "Usable":
        m = viewing.view_matrix(look_from, look_at)
        assert m.shape == (3, 4) and m.dtype == np.float32
    else:
        with pytest.raises(ValueError, match=domain):
            viewing.view_matrix(look_from, look_at)


def test_matrix_layout_is_u_v_n_rows_with_the_translation_last():
    m = viewing.view_matrix((0, 0, -10), (0, 0, 0))
    assert np.array_equal(m, [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 10]])
    assert np.array_equal(viewing.transform_points(m, [(0, 0, -10)]), [[0, 0, 0]])


@pytest.mark.parametrize("call, error, message", [
    # Values that are not exactly a float.
    (lambda: viewing.view_matrix((0.1, 0, 0), AT), ValueError, r"look_from\[0\] = 0.1 is not exactly"),
    (lambda: viewing.view_matrix(FROM, (1, 1, 16777217)), ValueError, r"look_at\[2\] = 16777217 is not exactly"),
    (lambda: project(np.array([[0, 0, 1], [1, 2**-149 / 2 * 3, 0]], np.float64)), ValueError,
     r"points\[1, 1\] = .* is not exactly a float32"),
    (lambda: project(np.array([[0, 0, 2**24 + 1]], np.int64)), ValueError, r"points\[0, 2\] = 16777217"),
    (lambda: project(np.array([[0, 0, 1e300]])), ValueError, r"^points\[0, 2\] = 1.0000000000000001e\+300 is outside the float range$"),
    (lambda: project(np.array([[0, -3.4028235677973366e38, 0]])), ValueError, r"points\[0, 1\] = .* is outside the float range"),
    (lambda: project(np.array([[0, 0, 0]], np.float64).view(np.uint64).__or__(np.uint64(1 << 63 | 0x7ff0000000000001))
                     .view(np.float64)), ValueError, r"points\[0, 0\] = -?nan"),  # a payload no float holds
    (lambda: project(matrix=M.astype(np.float64) + 1e-10), ValueError, r"matrix\[0, 0\]"),
    (lambda: project(fov=60.1), ValueError, r"fov = 60.1 is not exactly"),
    # Beyond float32's range: the program's words, no rounding gives them.
    (lambda: project(fov=1e300), ValueError, r"^fov = 1e\+300 is outside the float range$"),
    (lambda: viewing.view_matrix((1, 1, 1e300), AT), ValueError, r"^look_from\[2\] = 1e\+300 is outside the float range$"),
    (lambda: viewing.view_matrix(FROM, (1, 1, 2**200)), ValueError, r"^look_at\[2\] = 1606938044258990275541962092341162602522202993782792835301376 is outside the float range$"),
    (lambda: project(fov=3.4028235677973366e38), ValueError, r"^fov = 3.4028235677973366e\+38 is outside the float range$"),
    # Python ints, of any size, and ints numpy would round among floats.
    (lambda: project(fov=2**128), ValueError, r"fov = 340282366920938463463374607431768211456 is outside the float range"),
    (lambda: project(fov=2**24 + 1), ValueError, r"fov = 16777217 is not exactly"),
    (lambda: project(fov=2**200), ValueError, r"fov = 1606938044258990275541962092341162602522202993782792835301376 is outside"),
    (lambda: project(fov=-2**20000), ValueError, r"fov = an integer of 20001 bits is outside the float range"),
    (lambda: viewing.view_matrix((0, 2**127 + 2**103, 1), AT), ValueError, r"look_from\[1\] = 1701.* is not exactly"),
    (lambda: project([[2**53 + 1, 0.5, 1]]), ValueError, r"points\[0, 0\] = 9007199254740993 is not exactly"),
    (lambda: project([[1, 0.5, np.int64(2**53 + 1)]]), ValueError, r"points\[0, 2\] = 9007199254740993 is not"),
    (lambda: project([[0, 0, 1], [2**64 - 1, -1, 1]]), ValueError, r"points\[1, 0\] = 18446744073709551615 is"),
    (lambda: project([[0.5, 2**1100, 1]]), ValueError, r"points\[0, 1\] = an integer of 1101 bits is outside"),
    # Shapes.
    (lambda: viewing.view_matrix((0, 0), AT), ValueError, r"look_from: expected shape \(3,\)"),
    (lambda: project(POINTS[0]), ValueError, r"points: expected shape \(n, 3\), got \(3,\)"),
    (lambda: project(np.zeros((2, 4), np.float32)), ValueError, r"points: expected shape \(n, 3\)"),
    (lambda: project(np.zeros((2, 3, 1), np.float32)), ValueError, r"points: expected shape \(n, 3\)"),
    (lambda: project([[0, 0, 1], [0, 1]]), ValueError, r"points: not a rectangular array"),
    (lambda: project([[0, 0, 2**1100], [0.5, 1]]), ValueError, r"points: not a rectangular array"),
    (lambda: project(matrix=M[:, :3]), ValueError, r"matrix: expected shape \(3, 4\)"),
    (lambda: project(width=2**31), ValueError, r"width: 2147483648 is beyond"),
    (lambda: project(height=-2**31 - 1), ValueError, r"height: .* is beyond"),
    # Types.
    (lambda: viewing.view_matrix("abc", AT), TypeError, r"look_from: expected float32, float64 or integer"),
    (lambda: viewing.view_matrix((True, False, True), AT), TypeError, r"look_from: expected float32"),
    (lambda: project(POINTS.astype(np.float16)), TypeError, r"points: expected .* not float16"),
    (lambda: project(POINTS.astype(np.complex64)), TypeError, r"points: expected .* not complex64"),
    (lambda: project(POINTS.astype(object)), TypeError, r"points: expected .* not object"),
    (lambda: project(fov="60"), TypeError, r"fov: expected a number, not str"),
    (lambda: project(fov=True), TypeError, r"fov: expected a number, not a bool"),
    (lambda: project([[2**100, True, 1]]), TypeError, r"points: expected .* not bool"),
    (lambda: project([[2**100, "1", 1]]), TypeError, r"points: expected .* not str"),
    (lambda: project(POINTS.astype(np.longdouble)), TypeError, r"points: expected .* not float128"),
    # A masked array's mask would be dropped and its masked values computed.
    (lambda: project(np.ma.masked_array(POINTS, mask=np.eye(3, dtype=bool))), TypeError,
     r"^points: a masked array is not taken \(its mask would be dropped\)"),
    (lambda: viewing.transform_points(M, np.ma.masked_array(POINTS)), TypeError, r"^points: a masked array"),
    (lambda: viewing.view_matrix(np.ma.masked_array(FROM), AT), TypeError, r"^look_from: a masked array"),
    (lambda: project(width=320.0), TypeError, r"width: expected an integer, not float"),
    (lambda: project(height=False), TypeError, r"height: expected an integer, not a bool"),
    # The extension itself, called without the Python layer.
    (lambda: _viewing.project_points(M.astype(np.float64), POINTS, 60, 320, 200), TypeError, r"matrix: expected a float32"),
    (lambda: _viewing.project_points(M, POINTS.astype(np.int32), 60, 320, 200), TypeError, r"points: expected a float32 or float64"),
    (lambda: _viewing.transform_points(M, POINTS[0]), ValueError, r"points: expected shape \(n, 3\)"),
])
def test_refused(call, error, message):
    # The refusal alone: no warning on the way to it (numpy's overflow in a cast).
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(error, match=message):
            call()


def _in_ctypes(a):
    return np.ctypeslib.as_array((ctypes.c_float * a.size)(*a.ravel().tolist())).reshape(a.shape)


# Values a byte swap must keep: a NaN's payload, -0, the smallest subnormal.
SPECIAL = np.array([[1, 2, 3], [0, 0, 0], [0, 0, 0]], np.float32)
SPECIAL.view(np.uint32)[1] = [0x7FC01234, 0x80000000, 0x00000001]
SPECIAL[2] = [-4.5, 0.25, np.inf]


@pytest.mark.parametrize("points, matrix", [
    (pickle.loads(pickle.dumps(SPECIAL)), pickle.loads(pickle.dumps(M))),
    (pickle.loads(pickle.dumps(SPECIAL.astype(np.float64))), M),
    (_in_ctypes(SPECIAL), _in_ctypes(M)),
    (SPECIAL.astype(np.dtype(np.float32, metadata={"unit": "m"})), M.astype(np.dtype(np.float32, metadata={"a": 1}))),
    (SPECIAL.astype(">f4"), M.astype(">f4")),
    (SPECIAL.astype(">f8")[::-1][::-1], M.astype(">f8")),
    (SPECIAL.astype("<f8"), M.astype("<f8")),
    (SPECIAL.view(SPECIAL.dtype.newbyteorder("=")), M.view(M.dtype.newbyteorder("="))),
], ids=["pickled", "pickled float64", "ctypes", "metadata", ">f4", ">f8 strided", "<f8", "newbyteorder ="])
def test_arrays_are_taken_by_what_their_dtype_is(points, matrix):
    expected_view = viewing.transform_points(M, SPECIAL)
    expected = project(SPECIAL)
    assert_same_bits(viewing.transform_points(matrix, points), expected_view, what="transform_points")
    assert_same_bits(project(points, matrix), expected, what="project_points")
    if matrix.dtype.itemsize == 4:  # the extension itself takes float32 matrices only
        assert_same_bits(_viewing.transform_points(matrix, points), expected_view, what="the extension's transform")
        assert_same_bits(_viewing.project_points(matrix, points, 60, 320, 200), expected, what="the extension's")
        assert_same_bits(_viewing._scene_view(matrix, 1, 1, 1, 60)[1], _viewing._scene_view(M, 1, 1, 1, 60)[1],
                         what="the scene's lines")


def test_a_big_endian_float64_refused_where_not_exactly_a_float():
    with pytest.raises(ValueError, match=r"points\[1, 2\] = 0.10000000000000001 is not exactly"):
        project(np.array([[0, 0, 1], [0, 0, 0.1]], ">f8"))
    matrix = M.astype(">f8")
    matrix[2, 3] += 0.1
    with pytest.raises(ValueError, match=r"matrix\[2, 3\]"):
        project(matrix=matrix)


@pytest.mark.parametrize("n", [2**127, 3, -2**24, 2**24 + 2, -(2**64), np.uint64(2**64 - 2**40), np.int64(-2**63)])
def test_an_int_exactly_a_float_is_taken(n):
    f = np.float32(float(n))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        # A scalar: the field of view takes only a picture's, the distance any.
        assert_same_bits(viewing.orbit_camera(AT, n, 0, 0), viewing.orbit_camera(AT, f, 0, 0), what="distance")
        assert_same_bits(project([[n, 1, 2], [0.5, 0, n]]), project(np.float32([[f, 1, 2], [0.5, 0, f]])),
                         what="points")
        assert_same_bits(viewing.view_matrix((n, 0, 0), (0, 0, 0)), viewing.view_matrix((f, 0, 0), (0, 0, 0)),
                         what="look_from")


def _exactly_a_float(n):
    return abs(n) <= int(np.finfo(np.float32).max) and int(np.float32(float(n))) == n and float(n) == n


# Each integer type's edges, where a cast to float32 and back can go wrong:
# the top of int64 and uint64 rounds to 2^63 and 2^64, beyond the type.
@pytest.mark.parametrize("dtype, values", [
    (np.int64, [2**63 - 1, 2**63 - 2**39, 2**63 - 2**40, -2**63, -2**63 + 1, 2**24 + 1, 2**24 + 2, -2**24 - 1, 0]),
    (np.uint64, [2**64 - 1, 2**64 - 2**40, 2**64 - 2**39, 2**63, 2**63 + 1, 2**24 + 1, 0]),
    (np.int32, [2**31 - 1, -2**31, 2**31 - 128, 2**31 - 64, 2**24 + 1]),
    (np.uint32, [2**32 - 1, 2**32 - 256, 2**32 - 128]),
    (np.int8, [-128, 127]),
    (np.uint16, [2**16 - 1]),
])
def test_integer_arrays_are_taken_exactly_where_each_value_is_a_float(dtype, values):
    for v in values:
        points = np.array([[0, 1, 2], [v, 0, 1]], dtype)
        if _exactly_a_float(v):
            assert_same_bits(project(points), project(np.float32([[0, 1, 2], [float(v), 0, 1]])), what=str(v))
        else:
            with pytest.raises(ValueError, match=rf"points\[1, 0\] = {v} is not exactly a float32"):
                project(points)


def test_exact_values_of_every_accepted_kind_give_the_float32_bits():
    expected = project()
    variants = {
        "float64": POINTS.astype(np.float64),
        "lists of Python floats and ints": [[1, 2.0, 3], [-4.5, 0.25, 7], [0, 0, 0.0]],
        "strided columns": np.repeat(POINTS, 2, axis=1)[:, ::2],
        "Fortran order": np.asfortranarray(POINTS),
        "read-only": np.frombuffer(POINTS.tobytes(), np.float32).reshape(3, 3),
        "every other row": np.repeat(POINTS, 2, axis=0)[::2],
    }
    for name, points in variants.items():
        assert_same_bits(project(points), expected, what=name)
    big = np.array([[2**40, -(2**60), 2**24 + 2]], np.int64)
    assert_same_bits(project(big), project(big.astype(np.float32)), what="int64 exact")
    assert_same_bits(project(matrix=M.astype(np.float64), fov=np.float64(60), width=np.int16(320)), expected,
                     what="float64 matrix, numpy scalars")
    # The default NaN, infinities and -0 are floats exactly.
    special = np.array([[np.nan, 0, 1], [np.inf, -0.0, 1]])
    assert_same_bits(project(special), project(special.astype(np.float32)), what="specials")


def test_inputs_are_left_unchanged():
    points = POINTS.copy()
    matrix = M.copy()
    project(points, matrix)
    viewing.transform_points(matrix, points)
    assert (bits(points) == bits(POINTS)).all() and (bits(matrix) == bits(M)).all()


def test_results_are_new_float32_arrays_in_the_batch_layout():
    view = viewing.transform_points(M, POINTS)
    screen = project()
    assert view.shape == (3, 3) and view.flags.c_contiguous  # the Vector records
    assert screen.shape == (3, 2) and screen.flags.f_contiguous  # sx, then sy
    for a in (view, screen):
        assert a.dtype == np.float32 and a.flags.owndata and a.flags.writeable
    assert project(np.zeros((0, 3), np.float32)).shape == (0, 2)


@pytest.mark.parametrize("threads, error, message", [
    (-1, ValueError, "threads: -1 is negative"),
    (2**32, ValueError, "beyond the 32-bit unsigned integers"),
    (2.0, TypeError, "threads: expected an integer, not float"),
    (True, TypeError, "threads: expected an integer, not a bool"),
    ("2", TypeError, "threads: expected an integer, not str"),
    (None, TypeError, "threads: expected an integer, not NoneType"),
])
def test_a_count_of_threads_that_is_not_a_count_is_refused(threads, error, message):
    for call in (lambda: project(threads=threads), lambda: viewing.transform_points(M, POINTS, threads=threads)):
        with pytest.raises(error, match=message):
            call()


def test_a_count_of_threads_is_any_integer_type():
    assert_same_bits(viewing.project_points(M, POINTS, 60, 320, 200, threads=np.uint8(0)), project())
    assert_same_bits(viewing.transform_points(M, POINTS, threads=np.int64(3)), viewing.transform_points(M, POINTS))


@pytest.mark.parametrize("batch_function", [
    lambda points: project(points),
    lambda points: viewing.transform_points(M, points),
    lambda points: viewing.project_points(M, points, 60, 320, 200, threads=2),
    lambda points: viewing.transform_points(M, points, threads=2),
], ids=["project_points", "transform_points", "project_points on threads", "transform_points on threads"])
def test_the_batch_lets_other_threads_run(batch_function):
    # With a long switch interval this thread can run during the batch only if
    # the batch has released the interpreter lock.
    points = np.random.default_rng(1).uniform(-100, 100, (1 << 21, 3)).astype(np.float32)
    started, seen_running = threading.Event(), []
    done = False

    def batch():
        nonlocal done
        started.set()
        for _ in range(8):  # several calls: a loaded machine may wake this thread late
            batch_function(points)
        done = True

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        worker = threading.Thread(target=batch)
        worker.start()
        started.wait()
        seen_running.append(not done)
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert seen_running == [True]


# The picture's rules, the program's (--fov, --raster) and plot's: a field of
# view between 0 and 180 degrees, and a raster whose scales are not 0.
PICTURE_REFUSALS = [
    ({"fov": -60}, "fov: -60 is not between 0 and 180 degrees"),
    ({"fov": 0}, "fov: 0 is not between 0 and 180 degrees"),
    ({"fov": 360}, "fov: 360 is not between 0 and 180 degrees"),
    ({"fov": np.nan}, "fov: nan is not between 0 and 180 degrees"),
    ({"fov": np.float32(180)}, "fov: 180.0 is not between 0 and 180 degrees"),
    ({"width": 600, "height": 800}, "width, height: a raster 600 x 800 is taller than wide: its vertical scale would be 0"),
    ({"width": 1, "height": 1}, "width, height: a raster 1 x 1 is less than 2 pixels wide: its horizontal scale would be 0"),
    ({"width": 0, "height": 600}, "width, height: a raster 0 x 600 is less than 2 pixels wide: its horizontal scale would be 0"),
    ({"width": -800, "height": 600}, "width, height: a raster -800 x 600 is less than 2 pixels wide: its horizontal scale would be 0"),
    ({"width": 2, "height": 1}, "width, height: a raster 2 x 1 is less than 2 pixels high: its vertical scale would be 0"),
    ({"width": 65537, "height": 1}, "width, height: a raster 65537 x 1 is less than 2 pixels high: its vertical scale would be 0"),
    ({"width": 800, "height": -600}, "width, height: a raster 800 x -600 is less than 2 pixels high: its vertical scale would be 0"),
    ({"width": 799, "height": 800}, "width, height: a raster 799 x 800 is taller than wide: its vertical scale would be 0"),
]


@pytest.mark.parametrize("change, message", PICTURE_REFUSALS)
@pytest.mark.parametrize("function", ["project_points", "unproject_points"])
def test_a_field_of_view_or_raster_with_no_picture_is_refused(function, change, message):
    given = {"fov": 60, "width": 320, "height": 200, **change}
    data = POINTS if function == "project_points" else POINTS[:, :2]
    with pytest.raises(ValueError, match=f"^{re.escape(message)}$"):
        getattr(viewing, function)(M, data, given["fov"], given["width"], given["height"])


@pytest.mark.parametrize("width, height", [(2, 2), (800, 800), (801, 800), (3, 2), (65536, 2)])
def test_the_narrowest_rasters_with_a_picture_are_taken(width, height):
    # The package's answer is the extension's, which computes on any raster.
    assert_same_bits(project(width=width, height=height), _viewing.project_points(M, POINTS, 60, width, height))


def test_the_field_of_view_message_is_plots():
    mpl = pytest.importorskip("matplotlib", reason="plot needs matplotlib")
    mpl.use("Agg")
    for fov in (-60, 0, 300.0):
        with pytest.raises(ValueError) as plotted:
            viewing.plot(FROM, AT, fov=fov)
        for call in (lambda: project(fov=fov), lambda: viewing.unproject_points(M, POINTS[:, :2], fov, 320, 200)):
            with pytest.raises(ValueError) as refused:
                call()
            assert str(refused.value) == str(plotted.value)


def _skew(m):
    """The three dot products of the rows as the package states them: the
    float32 products and sums in double, x first."""
    rows = m[:, :3].astype(np.float64)
    dot = lambda a, b: (rows[a, 0] * rows[b, 0] + rows[a, 1] * rows[b, 1]) + rows[a, 2] * rows[b, 2]  # noqa: E731
    return abs(dot(0, 1)), abs(dot(1, 2)), abs(dot(0, 2))


@pytest.mark.parametrize("look_from, look_at, orthonormal", [
    ((3, 3, -3), (1, 1, 1), True),
    ((0, 0, -10), (0, 0, 0), True),
    ((0, 0, 0), (np.float32(0.01), 100, 0), False),  # near the vertical: V - d N cancels
    ((0, 0, 0), (np.float32(1e-3), 1, 0), False),
])
def test_frame_skew(look_from, look_at, orthonormal):
    skew = viewing.frame_skew(look_from, look_at)
    assert skew._fields == ("uv", "vn", "un")
    assert all(type(v) is float for v in skew)
    expected = _skew(viewing.view_matrix(look_from, look_at))
    assert np.float64(skew).view(np.uint64).tolist() == np.float64(expected).view(np.uint64).tolist()
    assert (max(skew) <= viewing.LARGEST_SKEW) == orthonormal


def test_frame_skew_of_a_camera_with_no_frame():
    assert viewing.LARGEST_SKEW == 2.0**-20
    with pytest.raises(ValueError, match=r"no viewing frame \(Vertical\)"):
        viewing.frame_skew((0, 0, 0), (0, 1, 0))
    with pytest.raises(ValueError, match=r"look_at\[0\] = 0.01 is not exactly"):
        viewing.frame_skew((0, 0, 0), (0.01, 1, 0))


# float16 is refused alike wherever a number is taken.
@pytest.mark.parametrize("call, message", [
    (lambda: project(POINTS.astype(np.float16)), r"^points: expected .* not float16$"),
    (lambda: project(fov=np.float16(60)), r"^fov: expected .* not float16$"),
    (lambda: viewing.sin_degrees(np.float16(30)), r"^x: expected .* not float16$"),
    (lambda: viewing.cos_degrees(np.float16(30)), r"^x: expected .* not float16$"),
    (lambda: viewing.orbit_camera(np.float16([0, 0, 0]), 1, 0, 0), r"^look_at: expected .* not float16$"),
])
def test_float16_is_refused_as_an_array_and_as_a_scalar(call, message):
    with pytest.raises(TypeError, match=message):
        call()
