"""matplotlib pictures of a camera: the scene it sees, its frame in 3D, and
the camera in its world.

The picture is drawn from the program's own scene and clipping (the lines of
its SVG picture, bit for bit); nothing is projected or clipped here.
"""

import numpy as np

import viewing
from viewing import _viewing

# The SVG picture's colours.
COLOURS = {"grid": "#aaa", "target": "#000", "axis-x": "#c00", "axis-y": "#080", "axis-z": "#00c"}
FRAME_COLOURS = {"U": "#c00", "V": "#080", "N": "#00c"}


def _pyplot():
    import matplotlib.pyplot as plt
    return plt


def _axes(ax, three_d, function):
    """ax, refused (TypeError) unless the kind of Axes function draws into:
    a 2D one with straight axes, or a 3D one."""
    if ax is None:
        return None
    from matplotlib.axes import Axes
    name = getattr(ax, "name", None) if isinstance(ax, Axes) else None
    if name != ("3d" if three_d else "rectilinear"):
        needed = 'a 3D matplotlib Axes (add_subplot(projection="3d"))' if three_d else "a 2D matplotlib Axes"
        kinds = {None: type(ax).__name__, "3d": "a 3D Axes", "rectilinear": "a 2D Axes"}
        given = kinds.get(name, f'a "{name}" Axes')
        raise TypeError(f"ax: {function} draws into {needed}, not {given}")
    return ax


def _at(look_at):
    return [float(c) for c in viewing._exact(look_at, "look_at", (3,))]


def scene_view(look_from, look_at, fov=60):
    """The scene as the SVG picture shows it: (window, lines, parts, labels,
    remark), window the part of the raster shown as (left, top, width,
    height), lines an (n, 4) float32 array of x0 y0 x1 y1 raster coordinates
    (origin top-left, y down), remark what the picture says when it shows
    neither the axes nor the grid (else empty)."""
    m = viewing.view_matrix(look_from, look_at)
    return _viewing._scene_view(m, *_at(look_at), viewing._scalar(fov, "fov"))


def plot(look_from, look_at, ax=None, fov=60):
    """viewing.plot: the scene on the SVG picture's raster."""
    viewing._picture_fov(fov)
    ax = _axes(ax, False, "plot")
    (left, top, width, height), lines, parts, labels, remark = scene_view(look_from, look_at, fov)
    if ax is None:
        fig, ax = _pyplot().subplots(figsize=(width / 100, height / 100))
    parts = np.array(parts, dtype=str)  # typed even when nothing is drawn
    # One collection a part, in the scene's order: the axes over the grid.
    for part, colour in COLOURS.items():
        chosen = lines[parts == part]
        if len(chosen):
            ax.add_collection(_line_collection(chosen.reshape(-1, 2, 2), colour, part))
    for x, y, text, part in labels:
        ax.text(x + 4, y - 4, text, color=COLOURS[part], fontsize=12)
    if remark:
        ax.text(left + 8, top + 24, remark, fontsize=10)
    # The window of the square raster: equal scales, as in the SVG's view box.
    ax.set_xlim(left, left + width)
    ax.set_ylim(top + height, top)  # raster y grows down
    ax.set_aspect("equal")
    ax.set_xticks([])
    ax.set_yticks([])
    ax.set_title(f"Look From {_triple(look_from)}  Look At {_triple(look_at)}  fov {float(fov):g}", fontsize=10)
    return ax.figure


# The world SVG's colours and widths, by class, in its drawing order.
WORLD_LOOKS = {
    "grid": ("#bbb", 1), "target": ("#000", 1), "axis axis-x": ("#c00", 2), "axis axis-y": ("#080", 2),
    "axis axis-z": ("#00c", 2), "frustum": ("#e80", 1.5), "image-plane": ("#e80", 3), "projector": ("#c0c", 1.5),
    "camera-u": ("#f33", 3), "camera-v": ("#2b2", 3), "camera-n": ("#36f", 3),
    "near-plane": ("#d40", 3), "far-plane": ("#940", 3), "segment": ("#06c", 3), "segment-clipped": ("#06c", 1.5),
}
# The dashes of the classes the SVG draws dashed.
WORLD_DASHES = {"projector": (0, (4, 3)), "far-plane": (0, (10, 4)), "segment-clipped": (0, (2, 4))}
# The markers' fill and edge.
WORLD_MARKERS = {"look-from": ("#000", "#fff"), "look-at": ("#fff", "#000"), "point": ("#c0c", "#fff"),
                 "crossing": ("#fff", "#c0c"), "clipped": ("#fff", "#c0c")}
WORLD_LABELS = {"axis-x": "#c00", "axis-y": "#080", "axis-z": "#00c", "camera-u": "#f33", "camera-v": "#2b2",
                "camera-n": "#36f"}


def _optional_point(value, name):
    return None if value is None else tuple(float(c) for c in viewing._exact(value, name, (3,)))


def _stage(near, far, ortho, convention, reversed_z):
    """The stage's settings as the extension takes them, by the program's
    rules for --near, --far, --ortho and --convention (ValueError, with its
    words): near above 0, far above near (infinity only for a perspective),
    a box's height above 0 and finite."""
    n = viewing._scalar(near, "near")
    f = viewing._scalar(far, "far")
    h = None if ortho is None else viewing._scalar(ortho, "ortho")
    if h is not None:
        complaint = _viewing._height_complaint(h)
        if complaint:
            raise ValueError(f"ortho: {viewing._shown(ortho, h)} {complaint}")
    viewing._stage_values(near, n, far, f, h is not None)
    words = viewing.conventions(convention, reversed_z=reversed_z)  # the name checked
    return (n, f, h, convention, bool(reversed_z)), words


def _segment(segment):
    if segment is None:
        return None
    a = viewing._as_array(segment, "segment")
    if a.shape != (2, 3):
        raise ValueError(f"segment: expected shape (2, 3), got {a.shape}")
    ends = viewing._float32s(a, "segment")
    return tuple(tuple(float(c) for c in end) for end in ends)


def _raster(raster):
    if not isinstance(raster, tuple) or len(raster) != 2:
        raise TypeError("raster: expected (width, height)")
    return viewing._raster(*raster)


def world_view(look_from, look_at, point=None, observer=None, fov=60, stage=None, segment=None, raster=(800, 600)):
    """The world picture as its SVG shows it: (window, classes, world,
    lines, moved, labels, markers, remark, seen, notes): window as for
    scene_view; classes the lines' SVG classes; world an (n, 2, 3) float32
    array of the lines' world ends before any clip (their data-world);
    lines an (n, 4) float32 array of x0 y0 x1 y1 raster coordinates; moved
    whether a clip moved each line's second end; labels (x, y, text, part)
    and markers (x, y, world point, class) in view; remark as for
    scene_view; seen the observer's Look From and Look At; notes what the
    picture says below it. stage: None, or the settings _stage gives."""
    m = viewing.view_matrix(look_from, look_at)
    f = viewing._picture_fov(fov)
    width, height = _raster(raster)
    return _viewing._world_view(m, *viewing._camera(look_from, look_at), f, _optional_point(point, "point"),
                                _optional_point(observer, "observer"), stage, _segment(segment), width, height)


def _wants_stage(near, far, ortho, convention, reversed_z, segment):
    return any(v is not None for v in (near, far, ortho, convention, segment)) or reversed_z


def plot_world(look_from, look_at, point=None, observer=None, ax=None, fov=60, near=None, far=None, ortho=None,
               convention=None, reversed_z=False, segment=None, raster=(800, 600)):
    """viewing.plot_world: the camera in its world on the SVG's raster."""
    ax = _axes(ax, False, "plot_world")
    stage = None
    if _wants_stage(near, far, ortho, convention, reversed_z, segment):
        stage, _ = _stage(_DEFAULT_NEAR if near is None else near, _DEFAULT_FAR if far is None else far, ortho,
                          "direct3d" if convention is None else convention, reversed_z)
    view = world_view(look_from, look_at, point, observer, fov, stage, segment, raster)
    seen = view[8]
    return _draw_observed(ax, view, f"Look From {_triple(look_from)}  Look At {_triple(look_at)}, seen from "
                          f"{_triple(seen[0])}").figure


# The program's defaults where the stage is asked for without them.
_DEFAULT_NEAR = np.float32(0.1)
_DEFAULT_FAR = 100


def ndc_view(look_from, look_at, near, far, point=None, observer=None, fov=60, ortho=None, convention="direct3d",
             reversed_z=False, segment=None, raster=(800, 600)):
    """The NDC cube as its SVG shows it: (view, world, marker_world, faces),
    view as world_view gives it for the cube's scene (its ends and markers
    NDC points, its observer's point in NDC), world the (n, 2, 3) float32
    world ends of each line before clipping (their data-world), marker_world
    each marker's world point, faces the line that says which face is near
    and which far."""
    m = viewing.view_matrix(look_from, look_at)
    f = viewing._picture_fov(fov)
    width, height = _raster(raster)
    stage, _ = _stage(near, far, ortho, convention, reversed_z)
    return _viewing._ndc_view(m, *viewing._camera(look_from, look_at), f, _optional_point(point, "point"),
                              _optional_point(observer, "observer"), stage, _segment(segment), width, height)


def plot_ndc(look_from, look_at, near=_DEFAULT_NEAR, far=_DEFAULT_FAR, point=None, observer=None, ax=None, fov=60,
             ortho=None, convention="direct3d", reversed_z=False, segment=None, raster=(800, 600)):
    """viewing.plot_ndc: the NDC cube as the program's --ndc-svg draws it."""
    ax = _axes(ax, False, "plot_ndc")
    view, _, _, faces = ndc_view(look_from, look_at, near, far, point, observer, fov, ortho, convention, reversed_z,
                                 segment, raster)
    # A line a clause: the whole is wider than the picture.
    view = view[:9] + (list(view[9]) + faces.split("; "),)
    return _draw_observed(ax, view, f"Look From {_triple(look_from)}  Look At {_triple(look_at)}, in NDC "
                          f"({convention}), seen from {_triple(view[8][0])}").figure


def _draw_observed(ax, view, title):
    """Draws a world_view (or the NDC cube's) into ax, a new figure's where
    None; returns the Axes drawn into."""
    (left, top, width, height), classes, world, lines, moved, labels, markers, remark, seen, notes = view
    if ax is None:
        fig, ax = _pyplot().subplots(figsize=(width / 100, height / 100))
    classes = np.array(classes, dtype=str)
    moved = np.array(moved, dtype=bool)
    for name, (colour, width_) in WORLD_LOOKS.items():
        chosen = classes == name
        if not chosen.any():
            continue
        collection = _line_collection(lines[chosen].reshape(-1, 2, 2), colour, name)
        collection.set_linewidth(width_)
        if name in WORLD_DASHES:
            collection.set_linestyle(WORLD_DASHES[name])
        ax.add_collection(collection)
        if name.startswith("camera-"):
            # A head where the tip is drawn, as the SVG's.
            from matplotlib.patches import FancyArrowPatch
            for x0, y0, x1, y1 in lines[chosen & ~moved]:
                ax.add_patch(FancyArrowPatch((x0, y0), (x1, y1), arrowstyle="-|>", color=colour, linewidth=0,
                                             mutation_scale=14, shrinkA=0, shrinkB=0))
    for x, y, _, name in markers:
        face, edge = WORLD_MARKERS[name]
        ax.plot([x], [y], "o", markersize=7, markerfacecolor=face, markeredgecolor=edge, markeredgewidth=1.5,
                label=name)
    for x, y, text, part in labels:
        ax.text(x + 5, y - 5, text, color=WORLD_LABELS[part], fontsize=12, fontweight="bold")
    # Above the foot, as the SVG's notes.
    below = top + height - 30
    for note in ([remark] if remark else []) + list(notes):
        ax.text(left + 8, below, note, fontsize=10)
        below -= 20
    ax.set_xlim(left, left + width)
    ax.set_ylim(top + height, top)
    ax.set_aspect("equal")
    ax.set_xticks([])
    ax.set_yticks([])
    ax.set_title(title, fontsize=10)
    return ax


def _line_collection(segments, colour, label):
    from matplotlib.collections import LineCollection
    return LineCollection(segments, colors=colour, linewidths=1, capstyle="round", label=label)


def _triple(p):
    return "(" + ", ".join(f"{float(c):g}" for c in p) + ")"


def plot_frame(look_from, look_at, ax=None):
    """viewing.plot_frame: the frame in 3D, with the scene's segments."""
    ax = _axes(ax, True, "plot_frame")
    m = viewing.view_matrix(look_from, look_at)
    at = _at(look_at)
    origin = viewing._exact(look_from, "look_from", (3,)).astype(np.float64)
    target = np.array(at)
    if ax is None:
        fig = _pyplot().figure(figsize=(6, 6))
        ax = fig.add_subplot(projection="3d")
    ends, parts = _viewing._scene_segments(*at)
    for (a, b), part in zip(ends, parts):
        ax.plot(*zip(a, b), color=COLOURS[part], linewidth=0.8 if part == "grid" else 1.5)
    ax.plot(*zip(origin, target), color="#000", linestyle=":", linewidth=1)
    length = max(1.5, 0.3 * float(np.linalg.norm(target - origin)))
    for row, name in enumerate("UVN"):
        axis = m[row, :3].astype(np.float64)
        ax.quiver(*origin, *(length * axis), color=FRAME_COLOURS[name], linewidth=2, arrow_length_ratio=0.15)
        ax.text(*(origin + 1.1 * length * axis), name, color=FRAME_COLOURS[name], fontsize=12)
    ax.scatter(*origin, color="#000", s=12)
    everything = np.vstack([ends.reshape(-1, 3), origin, target])
    low, high = everything.min(axis=0), everything.max(axis=0)
    centre, half = (low + high) / 2, (high - low).max() / 2
    ax.set_xlim(centre[0] - half, centre[0] + half)
    ax.set_ylim(centre[1] - half, centre[1] + half)
    ax.set_zlim(centre[2] - half, centre[2] + half)
    ax.set_xlabel("x")
    ax.set_ylabel("y")
    ax.set_zlabel("z")
    ax.set_box_aspect((1, 1, 1), zoom=0.95)
    ax.view_init(elev=25, azim=-50, vertical_axis="y")
    ax.set_title(f"U, V, N at Look From {_triple(look_from)}", fontsize=10)
    return ax.figure
