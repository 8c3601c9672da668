# unproject_points: the library's rays, taken by the package's exact-input
# rules. Every stored ray's bits are checked in test_stored_cases.py.

import warnings

import numpy as np
import pytest

import viewing
from viewing import _viewing
from conftest import assert_same_bits

M = viewing.view_matrix((3, 3, -3), (1, 1, 1))
PIXELS = np.array([[160, 100], [84.1053391, 138.729828], [0.5, 0.5]], dtype=np.float32)


def unproject(pixels=PIXELS, matrix=M, fov=60, width=320, height=200):
    return viewing.unproject_points(matrix, pixels, fov, width, height)


def test_worked_rays():
    expected = np.array([[float.fromhex(x) for x in row] for row in [
        ("-0x1.a20bd8p-2", "-0x1.a20bd8p-2", "0x1.a20bd8p-1"),  # the centre: N itself
        ("-0x1.3988e2p-1", "-0x1.3988ep-1", "0x1.3988e4p-1"),  # where the origin lands: back along (-3, -3, 3)
        ("-0x1.072568p+0", "0x1.dbcd76p-4", "0x1.89a934p-1"),
    ]], np.float32)
    rays = unproject()
    assert rays.shape == (3, 3) and rays.dtype == np.float32 and rays.flags.c_contiguous
    assert_same_bits(rays, expected)


def test_the_ray_of_a_pixel_centre_projects_back_into_it():
    rng = np.random.default_rng(3)
    pixels = (rng.integers(0, [800, 600], (1000, 2)) + 0.5).astype(np.float32)
    rays = unproject(pixels, fov=45, width=800, height=600)
    points = (np.float32([3, 3, -3]) + np.float32(7) * rays).astype(np.float32)
    screen = viewing.project_points(M, points, 45, 800, 600)
    assert (np.floor(screen) == np.floor(pixels)).all()


@pytest.mark.parametrize("pixels", [
    PIXELS.astype(np.float64),
    PIXELS.astype(">f4"),
    np.asfortranarray(PIXELS),
    np.repeat(PIXELS, 2, axis=0)[::2],
    PIXELS.tolist(),
], ids=["float64", ">f4", "fortran", "strided", "list"])
def test_every_accepted_kind_gives_the_same_bits(pixels):
    assert_same_bits(unproject(pixels), unproject())
    assert_same_bits(unproject([[160, 100]]), unproject(np.float32([[160, 100]])))
    assert unproject(np.zeros((0, 2), np.float32)).shape == (0, 3)


def test_outside_the_domain_ieee_values():
    # The extension computes on any raster and field, as the library does;
    # the package refuses these (test_inputs.py).
    rays = _viewing.unproject_points(M, np.float32([[np.nan, 1], [np.inf, 100]]), 60, 320, 0)
    assert np.isnan(rays).all()  # no integer quotient
    # Infinite scales: every ray is N.
    assert_same_bits(_viewing.unproject_points(M, np.float32([[10, 20]]), 0, 320, 200), M[2:3, :3])
    assert np.isnan(unproject([[np.nan, 1]])).all()  # a position that is not finite


@pytest.mark.parametrize("call, error, message", [
    (lambda: unproject(np.array([[0.1, 1]])), ValueError, r"pixels\[0, 0\] = 0.10000000000000001 is not exactly a float32"),
    (lambda: unproject([[1, 2**24 + 1]]), ValueError, r"pixels\[0, 1\] = 16777217 is not exactly"),
    (lambda: unproject(PIXELS[0]), ValueError, r"pixels: expected shape \(n, 2\), got \(2,\)"),
    (lambda: unproject(np.zeros((2, 3), np.float32)), ValueError, r"pixels: expected shape \(n, 2\)"),
    (lambda: unproject(fov=60.1), ValueError, r"fov = 60.1 is not exactly"),
    (lambda: unproject(width=2**31), ValueError, r"width: 2147483648 is beyond"),
    (lambda: unproject(PIXELS.astype(np.float16)), TypeError, r"pixels: expected .* not float16"),
    (lambda: unproject(matrix=M[:, :3]), ValueError, r"matrix: expected shape \(3, 4\)"),
    # The extension itself, called without the Python layer.
    (lambda: _viewing.unproject_points(M, PIXELS.astype(np.int32), 60, 320, 200), TypeError,
     r"pixels: expected a float32 or float64"),
    (lambda: _viewing.unproject_points(M, np.float64([[0, 0], [0.5, 0.1]]), 60, 320, 200), ValueError,
     r"pixels\[1, 1\] = 0.10000000000000001 is not exactly"),
    (lambda: _viewing.unproject_points(M, PIXELS[:, :1], 60, 320, 200), ValueError, r"pixels: expected shape"),
])
def test_refused(call, error, message):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(error, match=message):
            call()
