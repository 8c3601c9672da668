# The stored results of the x87 build (tests/data/cases.txt), read back
# through the Python package: the frame, the domain, the transform and the
# projection and the rays, the points of each matrix and raster in one batch, the
# sine and cosine of degrees and the orbits; and the projection stage: the 4x4
# view, perspective and orthographic matrices, their products, clip points,
# the divide, window points, clip codes, clipped segments, frustum planes and
# the spheres and boxes against them. Every value
# is compared by its bits, a NaN's sign and payload too, as
# tests/stored_cases_test.cpp does.

import itertools

import numpy as np
import pytest

import viewing
from viewing import _viewing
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
        # The stage's: each a list of (line number, fields).
        self.stage = {tag: [] for tag in STAGE_TAGS}
        self.matrices4 = []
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
                elif tag == "mat4":
                    assert int(fields[0]) == len(self.matrices4), f"line {number}: mat4 out of order"
                    self.matrices4.append(_matrix4([_float(x) for x in fields[1:]]))
                elif tag in self.stage:
                    self.stage[tag].append((number, fields))


# The stage's tags that are cases (mat4 is the matrices they name).
STAGE_TAGS = ("view4", "persp", "ortho", "mul", "clip", "clip1", "ndc", "window", "code", "segment", "planes",
              "sphere", "box")


def _matrix4(m):
    return np.array(m, dtype=np.float32).reshape(4, 4)


def _floats(fields):
    return [_float(x) for x in fields]


def _conventions(words):
    return viewing.Conventions(*words)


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


@pytest.fixture(scope="module")
def stage(stored):
    assert all(stored.stage[tag] for tag in STAGE_TAGS) and len(stored.matrices4) > 100, \
        f"{CASES_PATH}: the stage's cases are cut short"
    return stored


def _by(cases, key):
    """Runs of (line, fields) cases that share key(fields): one call each."""
    for k, run in itertools.groupby(cases, key=lambda c: key(c[1])):
        yield k, list(run)


def _lines(run):
    return f"lines {run[0][0]}-{run[-1][0]}"


def test_view_matrices4(stage):
    for number, f in stage.stage["view4"]:
        frame = _rows(_floats(f[0:12]))
        assert_same_bits(_viewing.view_matrix4(frame, f[12]), _matrix4(_floats(f[13:29])), f"line {number}")


def test_the_view_matrix4_of_a_camera_is_its_frame_s():
    look_from, look_at = [1, 2, 3], [0, 0.5, -1]
    frame = viewing.view_matrix(look_from, look_at)
    for hand in ("Left", "Right"):
        assert_same_bits(viewing.view_matrix4(look_from, look_at, hand), _viewing.view_matrix4(frame, hand), hand)


def _within_rules(function, *args):
    """The package's function where it takes the values; where it refuses
    them (outside the program's rules) the refusal checked and the
    extension's own, which computes on any: the library's IEEE values."""
    try:
        return getattr(viewing, function)(*args)
    except ValueError:
        return getattr(_viewing, function)(*args[:-1], tuple(args[-1]))


def test_perspective_matrices(stage):
    taken = 0
    for number, f in stage.stage["persp"]:
        fov_y, aspect, near, far = _floats(f[0:4])
        conventions = _conventions(f[4:7])
        got = _within_rules("perspective_matrix", fov_y, aspect, near, far, conventions)
        taken += _viewing._is_picture_fov(fov_y) and 0 < near < far and np.isfinite(aspect) and aspect != 0
        assert_same_bits(got, _matrix4(_floats(f[8:24])), f"line {number}")
    assert taken > len(stage.stage["persp"]) // 2


def test_orthographic_matrices(stage):
    for number, f in stage.stage["ortho"]:
        got = _within_rules("orthographic_matrix", *_floats(f[0:6]), _conventions(f[6:9]))
        assert_same_bits(got, _matrix4(_floats(f[9:25])), f"line {number}")


def test_products(stage):
    m = stage.matrices4
    for number, f in stage.stage["mul"]:
        expected = _matrix4(_floats(f[2:18]))
        assert_same_bits(viewing.multiply_matrices(m[int(f[0])], m[int(f[1])]), expected, f"line {number}")


@pytest.mark.parametrize("threads", [1, 3])
def test_clip_points(stage, threads):
    m = stage.matrices4
    for (v, p), run in _by(stage.stage["clip"], lambda f: (int(f[0]), int(f[1]))):
        points = np.array([_floats(f[2:5]) for _, f in run], dtype=np.float32)
        expected = np.array([_floats(f[5:9]) for _, f in run], dtype=np.float32)
        assert_same_bits(viewing.clip_points(m[v], m[p], points, threads=threads), expected, _lines(run))
    for k, run in _by(stage.stage["clip1"], lambda f: int(f[0])):
        points = np.array([_floats(f[1:4]) for _, f in run], dtype=np.float32)
        expected = np.array([_floats(f[4:8]) for _, f in run], dtype=np.float32)
        assert_same_bits(viewing.clip_points(None, m[k], points, threads=threads), expected, _lines(run))


def test_ndc_points(stage):
    run = stage.stage["ndc"]
    clips = np.array([_floats(f[0:4]) for _, f in run], dtype=np.float32)
    expected = np.array([_floats(f[4:7]) for _, f in run], dtype=np.float32)
    assert_same_bits(viewing.ndc_points(clips), expected, _lines(run))


def test_window_points(stage):
    for key, run in _by(stage.stage["window"], lambda f: tuple(f[3:10])):
        viewport, conventions = _floats(key[0:4]), _conventions(key[4:7])
        ndc = np.array([_floats(f[0:3]) for _, f in run], dtype=np.float32)
        expected = np.array([_floats(f[10:13]) for _, f in run], dtype=np.float32)
        assert_same_bits(viewing.window_points(ndc, viewport, conventions), expected, _lines(run))


def _range(word):
    """Conventions whose depth is word: the only choice these cases read."""
    return viewing.Conventions("Left", word, "Up")


def test_clip_codes(stage):
    for word, run in _by(stage.stage["code"], lambda f: f[4]):
        clips = np.array([_floats(f[0:4]) for _, f in run], dtype=np.float32)
        expected = np.array([int(f[5]) for _, f in run], dtype=np.uint8)
        got = viewing.clip_codes(clips, _range(word))
        assert got.dtype == np.uint8 and (got == expected).all(), _lines(run)


def test_clipped_segments(stage):
    for word, run in _by(stage.stage["segment"], lambda f: f[8]):
        a = np.array([_floats(f[0:4]) for _, f in run], dtype=np.float32)
        b = np.array([_floats(f[4:8]) for _, f in run], dtype=np.float32)
        visible, a_out, b_out = viewing.clip_segments(a, b, _range(word))
        assert (visible == np.array([f[9] == "1" for _, f in run])).all(), _lines(run)
        assert_same_bits(a_out, np.array([_floats(f[10:14]) for _, f in run], dtype=np.float32), _lines(run))
        assert_same_bits(b_out, np.array([_floats(f[14:18]) for _, f in run], dtype=np.float32), _lines(run))


def test_frustum_planes(stage):
    for number, f in stage.stage["planes"]:
        expected = np.array(_floats(f[2:26]), dtype=np.float32).reshape(6, 4)
        assert_same_bits(viewing.frustum_planes(stage.matrices4[int(f[0])], _range(f[1])), expected,
                         f"line {number}")


@pytest.mark.parametrize("tag, shape", [("sphere", lambda f: (_floats(f[0:3]), _float(f[3]))),
                                        ("box", lambda f: (_floats(f[0:3]), _floats(f[3:6])))])
def test_spheres_and_boxes(stage, tag, shape):
    classify = {"sphere": viewing.classify_spheres, "box": viewing.classify_boxes}[tag]
    for (k, word), run in _by(stage.stage[tag], lambda f: (int(f[0]), f[1])):
        planes = viewing.frustum_planes(stage.matrices4[k], _range(word))
        shapes = [shape(f[2:]) for _, f in run]
        first = np.array([s[0] for s in shapes], dtype=np.float32)
        second = np.array([s[1] for s in shapes], dtype=np.float32)
        got = classify(planes, first, second)
        expected = np.array([f[-1] for _, f in run])
        assert (got == expected).all(), f"{tag} {_lines(run)}: {np.flatnonzero(got != expected)[:8]} differ"
