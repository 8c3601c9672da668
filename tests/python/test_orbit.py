# orbit_camera, sin_degrees and cos_degrees: the C++ library's bits (the
# stored cases compare many more), the directions the docstring states, and
# the package's exact-input rules.

import struct

import numpy as np
import pytest

import viewing
from conftest import assert_same_bits


def _bits(x):
    return struct.pack("<d", x)


@pytest.mark.parametrize("function, x, expected", [
    (viewing.sin_degrees, 30, 0.5),
    (viewing.sin_degrees, -30.0, -0.5),
    (viewing.sin_degrees, 180, 0.0),
    (viewing.sin_degrees, -180, -0.0),
    (viewing.sin_degrees, np.float32(90), 1.0),
    (viewing.cos_degrees, 60, 0.5),
    (viewing.cos_degrees, 90, 0.0),
    (viewing.cos_degrees, -90, 0.0),
    (viewing.cos_degrees, np.float64(180), -1.0),
    (viewing.sin_degrees, 2.0**-1074, 0.0),
    (viewing.sin_degrees, 2**60, float.fromhex("0x1.63aa430e0731p-1")),
])
def test_exact_values_and_the_signs_of_zero(function, x, expected):
    result = function(x)
    assert type(result) is float
    assert _bits(result) == _bits(expected)


def test_infinities_and_nan_give_nan():
    for x in (float("inf"), float("-inf"), float("nan")):
        assert np.isnan(viewing.sin_degrees(x)) and np.isnan(viewing.cos_degrees(x))


@pytest.mark.parametrize("x, error, message", [
    (True, TypeError, "x: expected a number, not a bool"),
    ("30", TypeError, "x: expected a number, not str"),
    (2**53 + 1, ValueError, "x = 9007199254740993 is not exactly a float64"),
    (10**400, ValueError, "is not exactly a float64"),
])
def test_degrees_refused(x, error, message):
    for function in (viewing.sin_degrees, viewing.cos_degrees):
        with pytest.raises(error, match=message):
            function(x)


@pytest.mark.parametrize("azimuth, elevation, look_from, domain", [
    (0, 0, (0, 0, -4), "Usable"),  # the -z side, looking toward +z
    (90, 0, (4, 0, 0), "Usable"),  # the +x side
    (180, 0, (0, 0, 4), "Usable"),
    (0, 90, (0, 4, 0), "Vertical"),  # straight above: no frame
])
def test_directions_of_the_angles(azimuth, elevation, look_from, domain):
    f = viewing.orbit_camera((0, 0, 0), 4, azimuth, elevation)
    assert f.dtype == np.float32 and f.shape == (3,)
    assert_same_bits(f, np.array(look_from, np.float32))
    assert viewing.frame_domain(f, (0, 0, 0)) == domain


def test_orbit_with_the_library_s_sines():
    # 1 + 10 sin 30 exactly; z is 3 - 10 cos 30 rounded once.
    f = viewing.orbit_camera([1, 2, 3], np.float32(10), 30, 0)
    assert_same_bits(f, np.array([6, 2, np.float32(3 - 10 * viewing.cos_degrees(30))], np.float32))
    n = viewing.view_matrix(f, (1, 2, 3))[2, :3]
    assert n[2] > 0.86 and n[0] < -0.49  # toward the target


@pytest.mark.parametrize("args, error, message", [
    (((0, 0, 0), 0.1, 30, 20), ValueError, "distance = 0.1 is not exactly a float32"),
    (((0, 0, 0), 5, 30.1, 20), ValueError, "azimuth = 30.1 is not exactly a float32"),
    (((0, 0), 5, 30, 20), ValueError, r"look_at: expected shape \(3,\)"),
    (((0, 0, 0), 5, 30, "up"), TypeError, "elevation: expected a number, not str"),
    (((0, 0, 0), True, 30, 20), TypeError, "distance: expected a number, not a bool"),
])
def test_orbit_refused(args, error, message):
    with pytest.raises(error, match=message):
        viewing.orbit_camera(*args)
