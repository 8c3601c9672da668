# The pictures: the scene drawn from the program's own projected and clipped
# lines, the same as its SVG picture's, and the frame in 3D.

import os
import pathlib
import re
import subprocess
import warnings

import numpy as np
import pytest

mpl = pytest.importorskip("matplotlib", reason="the pictures need matplotlib (Debian: python3-matplotlib)")
mpl.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402

import viewing  # noqa: E402
from conftest import bits  # noqa: E402


def drawn(fig):
    """The line segments of the picture, in drawing order, and their parts."""
    segments, parts = [], []
    for c in fig.axes[0].collections:
        if isinstance(c, LineCollection):
            for s in c.get_segments():
                segments.append(np.asarray(s, np.float64).reshape(4))
                parts.append(c.get_label())
    return np.array(segments).reshape(-1, 4), parts


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


@pytest.mark.parametrize("look_from, look_at, fov, count", [
    ((0, 30, -30), (0, 0, 0), 60, 22 + 3 + 3),  # the whole grid, the cross, the axes
    ((0, 1, -10), (0, 1, -20), 60, 3),  # facing away from the scene: the cross alone
    ((0, 30, -30), (0, 0, 0), 1, 3 + 2 + 3),  # a narrow view: the cross, the grid lines and axes through it
    ((-2, 3, 1), (1, 0, 0), np.float32(1e-8), 3 + 1 + 1),  # the cross, a grid line and the X axis through it
])
def test_segment_counts(look_from, look_at, fov, count):
    segments, parts = drawn(viewing.plot(look_from, look_at, fov=fov))
    assert len(segments) == count
    assert parts.count("target") == 3


def test_draws_into_the_given_axes_and_returns_their_figure():
    fig, (left, right) = plt.subplots(1, 2)
    assert viewing.plot((3, 3, -3), (1, 1, 1), ax=right) is fig
    assert not left.collections and right.collections
    assert [t.get_text() for t in right.texts] == ["X", "Y", "Z"]


def test_the_window_of_the_square_raster():
    # The SVG picture's view box: the middle 600 rows of 800 x 800, where a
    # square in the world is a square.
    ax = viewing.plot((3, 3, -3), (1, 1, 1)).axes[0]
    assert ax.get_xlim() == (0, 800)
    assert ax.get_ylim() == (700, 100)


@pytest.mark.parametrize("look_from, look_at, fov, remark", [
    ((0, 1, 10), (0, 1, 20), 60, "neither the axes nor the grid is in front of the camera"),
    ((3, 3, -3), (1, 1, 1), np.float32(1e-8), "neither the axes nor the grid is in the field of view"),
])
def test_an_empty_picture_says_why(look_from, look_at, fov, remark):
    ax = viewing.plot(look_from, look_at, fov=fov).axes[0]
    assert [t.get_text() for t in ax.texts] == [remark]


def test_a_camera_without_a_frame_draws_nothing():
    with pytest.raises(ValueError, match="SamePoint"):
        viewing.plot((1, 1, 1), (1, 1, 1))


# The program's rule for --fov: mirrored (beyond 180 or below 0) or degenerate
# fields are refused, with its message.
@pytest.mark.parametrize("fov, shown", [
    (-60, "-60"), (0, "0"), (np.nan, "nan"), (180, "180"), (300, "300"), (np.inf, "inf"), (-0.0, "-0.0"),
    (np.float32(180), "180.0"),
])
def test_a_field_the_program_refuses(fov, shown):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(ValueError, match=rf"^fov: {re.escape(shown)} is not between 0 and 180 degrees$"):
            viewing.plot((3, 3, -3), (1, 1, 1), fov=fov)
    assert not plt.get_fignums()


def test_the_widest_field_is_drawn():
    segments, parts = drawn(viewing.plot((3, 3, -3), (1, 1, 1), fov=np.nextafter(np.float32(180), np.float32(0))))
    assert parts.count("target") == 3


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
def test_the_refusal_is_the_programs_message():
    program = subprocess.run([os.environ["VIEWFRAME_PATH"], "--fov", "300"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=60)
    with pytest.raises(ValueError) as refused:
        viewing.plot((3, 3, -3), (1, 1, 1), fov=300)
    assert program.returncode != 0
    # The same text, the program quoting the argument as typed.
    assert "viewframe: --" + str(refused.value).replace("300", '"300"', 1) + "\n" in program.stderr


def _svg_lines(program, tmp_path, look_from, look_at, fov):
    path = tmp_path / "view.svg"
    args = [program, "--from", *map(str, look_from), "--at", *map(str, look_at), "--fov", str(fov),
            "--svg", str(path)]
    subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True, timeout=60)
    lines = re.findall(r'<line class="(?:axis )?([a-z-]+)" x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)"/>',
                       path.read_text())
    return np.array([[float(v) for v in line[1:]] for line in lines]).reshape(-1, 4), [line[0] for line in lines]


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
@pytest.mark.parametrize("look_from, look_at, fov", [
    ((3, 3, -3), (1, 1, 1), 45),
    ((0.5, 0.5, -3), (0.5, 0.25, 3), 60),  # on the grid: lines cut at the near plane and the raster's edges
    ((12, 0.5, 7), (-2, 1.5, -4), 100),
    ((0, 1, -10), (0, 1, -20), 60),
    ((-2, 3, 1), (1, 0, 0), np.float32(1e-8)),  # lines cut far from their ends
])
def test_the_same_lines_as_the_svg_picture(tmp_path, look_from, look_at, fov):
    svg, svg_parts = _svg_lines(os.environ["VIEWFRAME_PATH"], tmp_path, look_from, look_at, fov)
    segments, parts = drawn(viewing.plot(look_from, look_at, fov=fov))
    assert parts == svg_parts
    # The SVG's shortest spellings read back as the same floats.
    assert (bits(segments) == bits(svg)).all()


def test_the_frame_in_3d():
    m = viewing.view_matrix((3, 3, -3), (1, 1, 1))
    fig = viewing.plot_frame((3, 3, -3), (1, 1, 1))
    ax = fig.axes[0]
    assert ax.name == "3d"
    assert [t.get_text() for t in ax.texts] == ["U", "V", "N"]
    # Each arrow leaves Look From along its row of the matrix.
    arrows = [c for c in ax.collections if type(c).__name__ == "Line3DCollection"]
    assert len(arrows) == 3
    for row, arrow in enumerate(arrows):
        tip, tail = np.asarray(arrow._segments3d[0])
        assert np.allclose(tail, (3, 3, -3))
        assert np.allclose((tip - tail) / np.linalg.norm(tip - tail), m[row, :3], atol=1e-6)


README = pathlib.Path(__file__).parent.parent.parent / "README.md"


@pytest.mark.skipif(not README.exists(), reason="the source tree's README is not here")
def test_the_readme_example_runs_as_written(tmp_path, monkeypatch):
    text = README.read_text()
    example = re.search(r"## In Python\n.*?```python\n(.*?)```", text, re.S).group(1)
    monkeypatch.chdir(tmp_path)
    exec(compile(example, "README example", "exec"), {})
    assert (tmp_path / "camera.png").stat().st_size > 0


# The world picture: the same segments as the program's --world-svg, drawn
# from the same C++ code.

def _world_svg(program, tmp_path, args):
    path = tmp_path / "world.svg"
    subprocess.run([program, *args, "--world-svg", str(path)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   check=True, timeout=60)
    lines = re.findall(r'<line class="([a-z -]+)" x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)" '
                       r'data-world="([^"]+)"', path.read_text())
    classes = [line[0] for line in lines]
    screen = np.array([[float(v) for v in line[1:5]] for line in lines], dtype=np.float32).reshape(-1, 4)
    world = np.array([[float(v) for v in line[5].split()] for line in lines], dtype=np.float32).reshape(-1, 2, 3)
    return classes, screen, world


def _args(look_from, look_at, point, observer):
    args = ["--from", *map(str, look_from), "--at", *map(str, look_at)]
    if point is not None:
        args += ["--point", *map(str, point)]
    if observer is not None:
        args += ["--observer", *map(str, observer)]
    return args


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
@pytest.mark.parametrize("look_from, look_at, point, observer", [
    ((3, 3, -3), (1, 1, 1), None, None),
    ((3, 3, -3), (1, 1, 1), (2, 0, 2), None),
    ((0, 1, -5), (0, 0, 0), (1, 0.5, 3), (6, 4, -9)),
    ((3, 3, -3), (1, 1, 1), (-1, 2, 0), (3.25, 3.125, -3.5)),  # up close: lines cut at the window
])
def test_the_world_picture_draws_the_svgs_segments(tmp_path, look_from, look_at, point, observer):
    classes, screen, world = _world_svg(os.environ["VIEWFRAME_PATH"], tmp_path,
                                        _args(look_from, look_at, point, observer))
    view = viewing._plot.world_view(look_from, look_at, point, observer)
    assert view[1] == classes
    assert (bits(view[2]) == bits(world)).all()
    assert (bits(view[3]) == bits(screen)).all()
    # What is drawn: those lines, a collection a class, in the SVG's order of classes.
    segments, parts = drawn(viewing.plot_world(look_from, look_at, point=point, observer=observer))
    order = list(viewing._plot.WORLD_LOOKS)
    by_class = sorted(range(len(classes)), key=lambda i: order.index(classes[i]))
    assert parts == [classes[i] for i in by_class]
    assert (bits(segments) == bits(screen[by_class])).all()


def test_the_world_pictures_arrows_and_point():
    look_from, look_at, point = (3, 3, -3), (1, 1, 1), (2, 0, 2)
    _, classes, world, _, moved, labels, markers, _, seen, _ = viewing._plot.world_view(look_from, look_at, point)
    m = viewing.view_matrix(look_from, look_at)
    origin = np.array(look_from, dtype=np.float32)
    for row, name in enumerate(["camera-u", "camera-v", "camera-n"]):
        (arrow,) = world[[c == name for c in classes]]
        assert (bits(arrow[0]) == bits(origin)).all()
        assert (bits(arrow[1]) == bits(origin + m[row, :3])).all()  # the float32 sum
    (projector,) = world[[c == "projector" for c in classes]]
    assert (bits(projector) == bits(np.array([point, look_from], dtype=np.float32))).all()
    assert [name for *_, name in markers] == ["look-at", "look-from", "point", "crossing"]
    assert [text for _, _, text, _ in labels] == list("XYZUVN")
    assert seen[1] == (2, 2, -1)  # the midpoint of Look From and Look At
    fig = viewing.plot_world(look_from, look_at, point=point)
    assert [t.get_text() for t in fig.axes[0].texts] == list("XYZUVN")


def test_an_observer_without_a_frame():
    with pytest.raises(ValueError, match="^the observer is straight above or below the midpoint"):
        viewing.plot_world((3, 3, -3), (1, 1, 1), observer=(2, 9, -1))
    with pytest.raises(ValueError, match="not exactly a float32"):
        viewing.plot_world((3, 3, -3), (1, 1, 1), observer=(0.1, 9, -1))
    with pytest.raises(ValueError, match="SamePoint"):
        viewing.plot_world((1, 1, 1), (1, 1, 1))


# Each picture says which kind of axes it draws into, before it draws.
@pytest.mark.parametrize("function, kind, message", [
    (viewing.plot, "3d", "ax: plot draws into a 2D matplotlib Axes, not a 3D Axes"),
    (viewing.plot, "polar", 'ax: plot draws into a 2D matplotlib Axes, not a "polar" Axes'),
    (viewing.plot, "figure", "ax: plot draws into a 2D matplotlib Axes, not Figure"),
    (viewing.plot_world, "3d", "ax: plot_world draws into a 2D matplotlib Axes, not a 3D Axes"),
    (viewing.plot_frame, "2d", 'ax: plot_frame draws into a 3D matplotlib Axes (add_subplot(projection="3d")), '
                               "not a 2D Axes"),
    (viewing.plot_frame, "figure", 'ax: plot_frame draws into a 3D matplotlib Axes (add_subplot(projection="3d")), '
                                   "not Figure"),
])
def test_the_wrong_kind_of_axes_is_named(function, kind, message):
    fig = plt.figure()
    ax = fig if kind == "figure" else fig.add_subplot(projection=None if kind == "2d" else kind)
    with pytest.raises(TypeError, match=f"^{re.escape(message)}$"):
        function((3, 3, -3), (1, 1, 1), ax=ax)
    if kind != "figure":
        assert not (ax.lines or ax.collections or ax.texts)


# The projection stage's pictures: the world picture with --near, --far,
# --ortho, --convention and --segment, and the NDC cube of --ndc-svg, the
# same lines, world points and NDC points as the program's.

STAGE_PICTURES = [
    # options, the package's keywords
    (["--near", "0.5", "--far", "20", "--point", "0", "5", "0"], dict(near=np.float32(0.5), far=20, point=(0, 5, 0))),
    (["--far", "inf", "--segment", "1", "1", "1", "1", "9", "1"], dict(far=np.inf, segment=[(1, 1, 1), (1, 9, 1)])),
    (["--ortho", "4", "--convention", "vulkan", "--point", "0", "0", "0"],
     dict(ortho=4, convention="vulkan", point=(0, 0, 0))),
    (["--convention", "opengl", "--reversed-z", "--raster", "640x480", "--point", "2", "0", "2"],
     dict(convention="opengl", reversed_z=True, raster=(640, 480), point=(2, 0, 2))),
]


def _bits3(p):
    """Three floats (or their shortest spellings) as their float32 bits."""
    return tuple(bits(np.array([float(v) for v in p], dtype=np.float32)).tolist())


def _svg_marks(path):
    return re.findall(r'<circle class="([a-z-]+)" cx="([^"]+)" cy="([^"]+)" r="5" data-world="([^"]+)"'
                      r'(?: data-ndc="([^"]+)")?', path.read_text())


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
@pytest.mark.parametrize("options, stage", STAGE_PICTURES)
def test_the_stages_world_picture_is_the_programs(tmp_path, options, stage):
    camera = ((3, 3, -3), (1, 1, 1))
    classes, screen, world = _world_svg(os.environ["VIEWFRAME_PATH"], tmp_path, _args(*camera, None, None) + options)
    stage = dict(stage)
    point = stage.pop("point", None)
    view = viewing._plot.world_view(*camera, point, None, 60, viewing._plot._stage(
        stage.get("near", np.float32(0.1)), stage.get("far", 100), stage.get("ortho"),
        stage.get("convention", "direct3d"), stage.get("reversed_z", False))[0], stage.get("segment"),
        stage.get("raster", (800, 600)))
    assert view[1] == classes
    assert (bits(view[2]) == bits(world)).all()
    assert (bits(view[3]) == bits(screen)).all()
    marks = _svg_marks(tmp_path / "world.svg")
    assert [(_bits3(m[2]), m[3]) for m in view[6]] == [(_bits3(w.split()), c) for c, _, _, w, _ in marks]
    segments, parts = drawn(viewing.plot_world(*camera, point=point, **stage))
    assert sorted(parts) == sorted(classes)


@pytest.mark.skipif(not os.environ.get("VIEWFRAME_PATH"), reason="VIEWFRAME_PATH (the program) is not set")
@pytest.mark.parametrize("options, stage", STAGE_PICTURES)
def test_the_ndc_cube_is_the_programs(tmp_path, options, stage):
    camera = ((3, 3, -3), (1, 1, 1))
    path = tmp_path / "ndc.svg"
    subprocess.run([os.environ["VIEWFRAME_PATH"], *_args(*camera, None, None), *options, "--ndc-svg", str(path)],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True, timeout=60)
    lines = re.findall(r'<line class="([a-z -]+)" x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)" '
                       r'data-world="([^"]+)" data-ndc="([^"]+)"', path.read_text())
    stage = dict(stage)
    near, far = stage.pop("near", np.float32(0.1)), stage.pop("far", 100)
    view, world, marker_world, faces = viewing._plot.ndc_view(*camera, near, far, **stage)
    assert view[1] == [line[0] for line in lines]
    as_floats = lambda column, shape: np.array([[float(v) for v in line[column].split()] for line in lines],
                                               dtype=np.float32).reshape(shape)
    assert (bits(view[3]) == bits(np.array([[float(v) for v in line[1:5]] for line in lines],
                                            dtype=np.float32).reshape(-1, 4))).all()
    assert (bits(world) == bits(as_floats(5, (-1, 2, 3)))).all()
    assert (bits(view[2]) == bits(as_floats(6, (-1, 2, 3)))).all()
    marks = _svg_marks(path)
    assert [(c, _bits3(w), _bits3(n)) for (_, _, n, c), w in zip(view[6], marker_world)] == \
        [(c, _bits3(w.split()), _bits3(n.split())) for c, _, _, w, n in marks]
    program = subprocess.run([os.environ["VIEWFRAME_PATH"], *_args(*camera, None, None), *options, "--ndc-view=ascii"],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, check=True, timeout=60)
    assert faces + "\n" in program.stdout
    fig = viewing.plot_ndc(*camera, near, far, **stage)
    segments, parts = drawn(fig)
    assert sorted(parts) == sorted(view[1])
    texts = [t.get_text() for t in fig.axes[0].texts]
    assert all(clause in texts for clause in faces.split("; ")) and "NDC cube: near face z = " in faces


@pytest.mark.parametrize("call, message", [
    (lambda: viewing.plot_ndc((3, 3, -3), (1, 1, 1), 0, 1), "near: 0 is not greater than 0"),
    (lambda: viewing.plot_ndc((3, 3, -3), (1, 1, 1), ortho=4, far=np.inf), "far: inf is infinite: an orthographic"),
    (lambda: viewing.plot_ndc((3, 3, -3), (1, 1, 1), ortho=-1), "ortho: -1 is not greater than 0"),
    (lambda: viewing.plot_world((3, 3, -3), (1, 1, 1), convention="metal"), '"metal" is not a convention'),
    (lambda: viewing.plot_world((3, 3, -3), (1, 1, 1), segment=[(0, 0, 0)]), r"segment: expected shape \(2, 3\)"),
    (lambda: viewing.plot_world((3, 3, -3), (1, 1, 1), near=1, raster=(2, 20)), "width, height: a raster 2 x 20"),
])
def test_the_stages_pictures_refuse_as_the_program(call, message):
    with pytest.raises(ValueError, match=message):
        call()
    assert not plt.get_fignums()
