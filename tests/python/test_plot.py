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
    lines = re.findall(r'<line class="([a-z-]+)" x1="([^"]+)" y1="([^"]+)" x2="([^"]+)" y2="([^"]+)"/>',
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
