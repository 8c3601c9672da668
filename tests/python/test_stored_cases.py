# The stored results of the x87 build (tests/data/cases.txt), read back
# through the Python package: the frame, the domain, the transform and the
# projection and the rays, the points of each matrix and raster in one batch, the
# sine and cosine of degrees and the orbits. Every value
# is compared by its bits, a NaN's sign and payload too, as
# tests/stored_cases_test.cpp does.

import itertools

import numpy as np
import pytest

import viewing
from conftest import CASES_PATH, assert_same_bits, projected_anyway, unprojected_anyway


def _float(text):
    """A float as the file spells it: C hex ("%a"), inf, or nan: and the hex
    digits of its bits (a signalling NaN too, which no arithmetic may touch
    on the way in)."""
    if text.startswith("nan:"):
        digits = text[4:]
        assert len(digits) == 8, f"{text}: a float NaN has 8 hex digits"
        value = np.array([int(digits, 16)], np.uint32).view(np.float32)[0]
        assert np.isnan(value), f"{text} is not a NaN"
        return value
    value = float.fromhex(text)
    assert np.float64(np.float32(value)) == value or not np.isfinite(value), f"{text} is not a float"
    return np.float32(value)


def _double(text):
    """A double as the file spells it: C hex, inf, or nan: and 16 hex digits."""
    if text.startswith("nan:"):
        assert len(text) == 20, f"{text}: a double NaN has 16 hex digits"
        return np.array([int(text[4:], 16)], np.uint64).view(np.float64)[0].item()
    return float.fromhex(text)


class StoredCases:
    def __init__(self, path):
        self.frames, self.domains, self.matrices = [], [], []
        self.transforms, self.projections, self.rays = [], [], []
        self.degrees, self.orbits = [], []
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if line.startswith("#"):
                    continue
                tag, *fields = line.split()
                if tag == "frame":
                    self.frames.append((number, [_float(x) for x in fields]))
                elif tag == "domain":
                    self.domains.append((number, [_float(x) for x in fields[:6]], fields[6]))
                elif tag == "matrix":
                    assert int(fields[0]) == len(self.matrices), f"line {number}: matrix out of order"
                    m = [_float(x) for x in fields[1:]]
                    self.matrices.append(_rows(m))
                elif tag == "xform":
                    self.transforms.append((number, int(fields[0]), [_float(x) for x in fields[1:]]))
                elif tag == "proj":
                    k, fov, width, height = int(fields[0]), _float(fields[1]), int(fields[2]), int(fields[3])
                    self.projections.append((number, (k, fov.tobytes(), width, height),
                                             [_float(x) for x in fields[4:]]))
                elif tag == "ray":
                    k, fov, width, height = int(fields[0]), _float(fields[1]), int(fields[2]), int(fields[3])
                    self.rays.append((number, (k, fov.tobytes(), width, height), [_float(x) for x in fields[4:]]))
                elif tag in ("sind", "cosd"):
                    self.degrees.append((number, tag, _double(fields[0]), _double(fields[1])))
                elif tag == "orbit":
                    self.orbits.append((number, [_float(x) for x in fields]))


def _rows(m):
    """m0..m11 as the (3, 4) rows (U | m9), (V | m10), (N | m11)."""
    m = np.array(m, dtype=np.float32)
    return np.column_stack([m[:9].reshape(3, 3), m[9:]])


@pytest.mark.parametrize("text, expected_bits", [
    ("0x1p-149", 0x00000001),
    ("0x1.fffffep+127", 0x7F7FFFFF),
    ("-0x0p+0", 0x80000000),
    ("-inf", 0xFF800000),
    ("nan:7fc00000", 0x7FC00000),
    ("nan:ffc00000", 0xFFC00000),  # the x87's default NaN
    ("nan:7f800001", 0x7F800001),  # signalling: not quieted on the way in
])
def test_the_reading_keeps_every_bit(text, expected_bits):
    # Through a matrix row too, as the matrices are read.
    m = _rows([_float(text)] * 12)
    assert (m.view(np.uint32) == expected_bits).all()


@pytest.fixture(scope="module")
def stored():
    s = StoredCases(CASES_PATH)
    assert (len(s.frames) > 1000 and len(s.transforms) > 1000 and len(s.projections) > 1000
            and len(s.rays) > 1000), \
        f"{CASES_PATH} is cut short"
    return s


def test_frames(stored):
    usable = 0
    for number, f in stored.frames:
        look_from, look_at, expected = f[0:3], f[3:6], _rows(f[6:18])
        domain = viewing.frame_domain(look_from, look_at)
        if domain == "Usable":
            usable += 1
            assert_same_bits(viewing.view_matrix(look_from, look_at), expected, f"line {number}")
        else:
            with pytest.raises(ValueError, match=domain):
                viewing.view_matrix(look_from, look_at)
    assert usable > len(stored.frames) // 2


def test_domains(stored):
    wrong = [(number, viewing.frame_domain(c[:3], c[3:]), expected)
             for number, c, expected in stored.domains if viewing.frame_domain(c[:3], c[3:]) != expected]
    assert not wrong[:8], f"{len(wrong)} domains differ (line, got, stored)"


def _batches(cases):
    """Runs of cases that share a key: one call each."""
    for key, run in itertools.groupby(cases, key=lambda c: c[1]):
        yield key, list(run)


def test_transforms(stored):
    for k, run in _batches(stored.transforms):
        points = np.array([c[2][0:3] for c in run], dtype=np.float32)
        expected = np.array([c[2][3:6] for c in run], dtype=np.float32)
        view = viewing.transform_points(stored.matrices[k], points)
        assert_same_bits(view, expected, f"xform lines {run[0][0]}-{run[-1][0]}")


def test_projections(stored):
    for (k, fov, width, height), run in _batches(stored.projections):
        points = np.array([c[2][0:3] for c in run], dtype=np.float32)
        expected = np.array([c[2][6:8] for c in run], dtype=np.float32)
        screen = projected_anyway(stored.matrices[k], points, np.frombuffer(fov, np.float32)[0], width, height)
        assert_same_bits(screen, expected, f"proj lines {run[0][0]}-{run[-1][0]}")


def test_rays(stored):
    for (k, fov, width, height), run in _batches(stored.rays):
        pixels = np.array([c[2][0:2] for c in run], dtype=np.float32)
        expected = np.array([c[2][2:5] for c in run], dtype=np.float32)
        rays = unprojected_anyway(stored.matrices[k], pixels, np.frombuffer(fov, np.float32)[0], width, height)
        assert_same_bits(rays, expected, f"ray lines {run[0][0]}-{run[-1][0]}")


def test_degrees(stored):
    assert len(stored.degrees) > 1000, f"{CASES_PATH} is cut short"
    functions = {"sind": viewing.sin_degrees, "cosd": viewing.cos_degrees}
    wrong = []
    for number, tag, x, expected in stored.degrees:
        got = functions[tag](x)
        same = np.isnan(got) and np.isnan(expected) or np.float64(got).tobytes() == np.float64(expected).tobytes()
        if not same:
            wrong.append((number, got.hex(), expected.hex()))
    assert not wrong[:8], f"{len(wrong)} sines and cosines differ (line, got, stored)"


def test_orbits(stored):
    assert len(stored.orbits) > 1000, f"{CASES_PATH} is cut short"
    for number, f in stored.orbits:
        look_at, distance, azimuth, elevation, expected = f[0:3], f[3], f[4], f[5], f[6:9]
        assert_same_bits(viewing.orbit_camera(look_at, distance, azimuth, elevation), expected, f"line {number}")
