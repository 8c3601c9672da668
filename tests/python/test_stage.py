# The projection stage through the package: the same matrices and the same
# clip, NDC and window points as the program prints for a camera, the same
# bits on threads, as float64 and through strided views, and the refusals
# with the program's words.

import os
import re
import subprocess

import numpy as np
import pytest

import viewing
from conftest import assert_same_bits

NEAR = np.float32(0.1)
WIDTH, HEIGHT = 800, 600

# One row a distinct stage: the program's options and the package's
# arguments for them.
STAGES = [
    (["--near", "0.1"], dict(near=NEAR, far=100, convention="direct3d")),
    (["--near", "0.5", "--far", "20", "--convention", "opengl"],
     dict(near=np.float32(0.5), far=20, convention="opengl")),
    (["--far", "inf", "--convention", "vulkan", "--reversed-z"],
     dict(near=NEAR, far=np.inf, convention="vulkan", reversed_z=True)),
    (["--ortho", "4", "--far", "30"], dict(near=NEAR, far=30, convention="direct3d", height=4)),
    (["--ortho", "2.5", "--convention", "opengl"], dict(near=NEAR, far=100, convention="opengl", height=2.5)),
]
CAMERA = ((3, 3, -3), (1, 1, 1))
POINTS = [(0, 0, 0), (1, 1, 1), (0, 5, 0), (6, 6, -6), (2.5, 0.25, -1)]


def _stage_matrices(look_from, look_at, fov, near, far, convention, reversed_z=False, height=None):
    words = viewing.conventions(convention, reversed_z=reversed_z)
    view = viewing.view_matrix4(look_from, look_at, words.handedness)
    aspect = viewing.raster_aspect(WIDTH, HEIGHT)
    if height is None:
        projection = viewing.perspective_matrix(fov, aspect, near, far, words)
    else:
        projection = viewing.orthographic_matrix(*viewing.orthographic_box(aspect, height), near, far, words)
    return words, view, projection


def _program(*args):
    result = subprocess.run([os.environ["VIEWFRAME_PATH"], *map(str, args)], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    return result.stdout


def _numbers(text):
    return np.array([float(x) for x in re.split(r"[,\s]+", text.strip())], dtype=np.float32)


def _line(output, name):
    """The numbers of the program's line "name = (...)"."""
    return _numbers(re.search(rf"^{name} *= \(([^)]*)\)$", output, re.M).group(1))


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
@pytest.mark.parametrize("options, stage", STAGES)
def test_the_programs_matrices_and_points(options, stage):
    words, view, projection = _stage_matrices(*CAMERA, 60, **stage)
    matrices = _program("--from", *CAMERA[0], "--at", *CAMERA[1], *options, "--matrix4")
    rows = re.search(r"^View matrix 4x4 \(rows\):\n((?:.*\n){4})[A-Z][a-z]+ matrix \(rows\):\n((?:.*\n){4})",
                     matrices, re.M)
    # The shortest spellings read back as the same floats.
    assert_same_bits(_numbers(rows.group(1)).reshape(4, 4), view, "view")
    assert_same_bits(_numbers(rows.group(2)).reshape(4, 4), projection, "projection")
    clips = viewing.clip_points(view, projection, POINTS)
    windows = viewing.window_points(clips, (0, 0, WIDTH, HEIGHT), words)
    codes = viewing.clip_codes(clips, words)
    for i, point in enumerate(POINTS):
        output = _program("--from", *CAMERA[0], "--at", *CAMERA[1], *options, "--point", *point)
        assert_same_bits(_line(output, "Clip"), clips[i], f"{point} clip")
        assert_same_bits(_line(output, "NDC"), viewing.ndc_points(clips[i:i + 1])[0], f"{point} NDC")
        assert_same_bits(_line(output, "Window"), windows[i], f"{point} window")
        assert ("it is clipped" in output) == bool(codes[i]), point


@pytest.fixture(scope="module")
def points():
    rng = np.random.default_rng(20270101)
    p = rng.uniform(-60, 60, (100_003, 3)).astype(np.float32)
    p[::7] *= np.float32(2.0) ** rng.integers(-100, 100, (len(p[::7]), 1)).astype(np.float32)
    p[::11] = (3, 3, -3)  # at the eye: w = 0
    p[::19, 1] = np.nan
    return p


@pytest.mark.parametrize("stage", [s for _, s in STAGES])
def test_threads_float64_and_strides_change_no_bit(points, stage):
    words, view, projection = _stage_matrices(*CAMERA, 60, **stage)
    clips = viewing.clip_points(view, projection, points)
    # Point by point, as the library's single ClipPoint forms them.
    assert_same_bits(np.vstack([viewing.clip_points(view, projection, p[None]) for p in points[:300]]), clips[:300])
    for name, given in [("threads", points), ("float64", points.astype(np.float64)),
                        ("Fortran order", np.asfortranarray(points)), ("rows reversed", points[::-1])]:
        got = viewing.clip_points(view, projection, given, threads=0 if name == "threads" else 1)
        assert_same_bits(got[::-1] if name == "rows reversed" else got, clips, name)
    windows = viewing.window_points(clips, (0, 0, WIDTH, HEIGHT), words)
    assert_same_bits(viewing.window_points(clips, (0, 0, WIDTH, HEIGHT), words, threads=5), windows, "threads")
    # The divide, then the window of the NDC points: the batch's bits.
    ndc = viewing.ndc_points(clips)
    assert_same_bits(viewing.window_points(ndc, (0, 0, WIDTH, HEIGHT), words), windows, "from NDC")


def test_the_premultiplied_matrix_is_one_product_a_point():
    words, view, projection = _stage_matrices(*CAMERA, 60, NEAR, 100, "opengl")
    product = viewing.multiply_matrices(projection, view)
    one = viewing.clip_points(None, product, POINTS, threads=2)
    homogeneous = np.column_stack([np.array(POINTS, np.float64), np.ones(len(POINTS))])
    # Not the two steps' bits in general, but the same point to float precision.
    assert np.allclose(one, homogeneous @ product.astype(np.float64).T, rtol=1e-6, atol=1e-6)


def test_frustum_planes_and_the_classes_agree_with_the_clip_codes():
    words, view, projection = _stage_matrices(*CAMERA, 60, np.float32(0.5), 20, "opengl")
    planes = viewing.frustum_planes(viewing.multiply_matrices(projection, view), words)
    centres = np.array([(1, 1, 1), (0, 40, 0), (3, 3, -3), (1.5, 1, 0.5)], dtype=np.float32)
    radii = np.array([0.25, 1, 0.25, 8], dtype=np.float32)
    assert list(viewing.classify_spheres(planes, centres, radii)) == ["Inside", "Outside", "Outside", "Intersecting"]
    lo, hi = centres - radii[:, None], centres + radii[:, None]
    assert list(viewing.classify_boxes(planes, lo, hi)) == ["Inside", "Outside", "Outside", "Intersecting"]
    codes = viewing.clip_codes(viewing.clip_points(view, projection, centres), words)
    # Above the frustum and behind the near plane; at the eye (w = 0) the
    # rounding leaves x and y of the clip point a hair below 0.
    assert codes.tolist() == [0, viewing.CLIP_LEFT | viewing.CLIP_RIGHT | viewing.CLIP_TOP | viewing.CLIP_NEAR,
                              viewing.CLIP_LEFT | viewing.CLIP_BOTTOM | viewing.CLIP_NEAR, 0]


def test_a_segment_is_cut_where_it_leaves_the_frustum():
    words, view, projection = _stage_matrices(*CAMERA, 60, NEAR, 100, "direct3d", height=4)
    a, b = viewing.clip_points(view, projection, [(1, 1, 1), (1, 1, 1)]), \
        viewing.clip_points(view, projection, [(1, 9, 1), (40, 40, 40)])
    visible, a_out, b_out = viewing.clip_segments(a, b, words)
    assert visible.tolist() == [True, True]
    assert_same_bits(a_out, a, "the inner end keeps its bits")
    assert b_out[0, 1] == b_out[0, 3], "the first leaves through the top: y = w"
    assert not viewing.clip_segments(b, b, words)[0].any(), "wholly outside"


def test_the_conventions_by_name():
    assert viewing.conventions() == ("Left", "ZeroToOne", "Up")
    assert viewing.conventions("opengl") == ("Right", "MinusOneToOne", "Up")
    assert viewing.conventions("vulkan", reversed_z=True) == ("Right", "OneToZero", "Down")


M4 = np.eye(4, dtype=np.float32)


@pytest.mark.parametrize("call, error, message", [
    (lambda: viewing.perspective_matrix(60, 1, 0, 1), ValueError, "near: 0 is not greater than 0"),
    (lambda: viewing.perspective_matrix(60, 1, 1, 1), ValueError, "far: 1 is not greater than the near distance 1"),
    (lambda: viewing.perspective_matrix(60, 1, 1, np.nan), ValueError, "far: nan is not greater"),
    (lambda: viewing.perspective_matrix(180, 1, 1, 2), ValueError, "fov_y: 180 is not between 0 and 180"),
    (lambda: viewing.perspective_matrix(60, 0, 1, 2), ValueError, "aspect: 0 is not a finite number other than 0"),
    (lambda: viewing.perspective_matrix(60, 1, 0.1, 2), ValueError, r"near = 0.1 is not exactly a float32"),
    (lambda: viewing.perspective_matrix(60, 1, 1, 2, "gl"), ValueError,
     'convention: "gl" is not a convention \\(opengl, direct3d or vulkan\\)'),
    (lambda: viewing.perspective_matrix(60, 1, 1, 2, ("Left", "Zero", "Up")), ValueError,
     'depth: "Zero" is none of MinusOneToOne, ZeroToOne or OneToZero'),
    (lambda: viewing.perspective_matrix(60, 1, 1, 2, 3), TypeError, "convention: expected a name"),
    (lambda: viewing.perspective_matrix(60, 1, 1, 2, reversed_z=1), TypeError, "reversed_z: expected a bool"),
    (lambda: viewing.orthographic_matrix(1, 1, 0, 1, 0, 1), ValueError, "left, right: both are 1.0"),
    (lambda: viewing.orthographic_matrix(0, 1, 0, 1, 0, np.inf), ValueError, "far: inf is not a finite number"),
    (lambda: viewing.orthographic_box(1, 0), ValueError, "height: 0 is not greater than 0"),
    (lambda: viewing.orthographic_box(1, np.inf), ValueError, "height: inf is not finite"),
    (lambda: viewing.raster_aspect(4, 0), ValueError, "height: 0 gives no aspect"),
    (lambda: viewing.raster_aspect(2**31, 1), ValueError, "width: 2147483648 is beyond the 32-bit integers"),
    (lambda: viewing.view_matrix4((0, 0, 0), (0, 0, 1), "left"), ValueError, "handedness: 'left' is neither"),
    (lambda: viewing.view_matrix4((0, 0, 0), (0, 0, 0)), ValueError, "SamePoint"),
    (lambda: viewing.clip_points(M4, M4, [[0.1, 0, 0]]), ValueError, r"points\[0, 0\] = 0.10000000000000001 is not"),
    (lambda: viewing.clip_points(M4[:3], M4, [[0, 0, 0]]), ValueError, r"view: expected shape \(4, 4\)"),
    (lambda: viewing.clip_points(M4, M4, [[0, 0]]), ValueError, r"points: expected shape \(n, 3\)"),
    (lambda: viewing.clip_points(M4, M4, [[0, 0, 0]], threads=-1), ValueError, "threads: -1 is negative"),
    (lambda: viewing.ndc_points(np.ma.masked_array([[1, 2, 3, 4.0]])), TypeError, "clips: a masked array"),
    (lambda: viewing.ndc_points([[1, 2, 3, 0.1]]), ValueError, r"clips\[0, 3\] = 0.1 is not exactly"),
    (lambda: viewing.ndc_points([["a", "b", "c", "d"]]), TypeError, "clips: expected float32, float64 or integer"),
    (lambda: viewing.window_points([[0, 0]], (0, 0, 1, 1)), ValueError, r"points: expected shape \(n, 3\)"),
    (lambda: viewing.window_points([[0, 0, 0]], (0, 0, 1)), ValueError, r"viewport: expected shape \(4,\)"),
    (lambda: viewing.clip_segments([[0, 0, 0, 1]], [[0, 0, 0, 1]] * 2), ValueError, "a, b: expected as many rows"),
    (lambda: viewing.classify_spheres(np.zeros((5, 4)), [[0, 0, 0]], [1]), ValueError,
     r"planes: expected shape \(6, 4\)"),
    (lambda: viewing.classify_spheres(np.zeros((6, 4)), [[0, 0, 0]], [[1]]), ValueError,
     r"radii: expected shape \(n,\)"),
    (lambda: viewing.classify_boxes(np.zeros((6, 4)), [[0, 0, 0]], [[1, 1, 1.1]]), ValueError,
     r"hi\[0, 2\] = 1.1 is not exactly"),
])
def test_refusals(call, error, message):
    with pytest.raises(error, match=message):
        call()
