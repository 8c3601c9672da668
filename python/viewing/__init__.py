"""The viewing library's exact camera frame, view transform, projection and
rays back from the raster.

Every result is float32 with the C++ library's bits. Inputs are never rounded
silently: Python floats and ints, and float64 or integer arrays, are taken
only where every value is exactly a float32 (else ValueError); float32 arrays
are taken as they are. An array is taken by what its dtype is (kind and
size), whichever object that is, in either byte order. A wrong shape is a
ValueError, a wrong type a TypeError.

Points and cameras are in world units; a camera is its Look From and Look At
points, each three numbers (x, y, z). A view matrix is a (3, 4) float32
array whose rows are (U | m9), (V | m10), (N | m11): U right, V up, N the
viewing direction. Raster coordinates are pixels, origin top-left, y down.
"""

import collections
import operator

import numpy as np

from viewing import _viewing

__all__ = ["view_matrix", "frame_domain", "frame_skew", "FrameSkew", "LARGEST_SKEW", "transform_points", "project_points", "unproject_points", "orbit_camera",
           "sin_degrees", "cos_degrees", "plot", "plot_frame", "plot_world", "plot_ndc",
           "Conventions", "conventions", "view_matrix4", "perspective_matrix", "orthographic_matrix", "raster_aspect",
           "orthographic_box", "multiply_matrices", "clip_points", "ndc_points", "window_points", "clip_codes",
           "clip_segments", "frustum_planes", "classify_spheres", "classify_boxes", "CLIP_LEFT", "CLIP_RIGHT",
           "CLIP_BOTTOM", "CLIP_TOP", "CLIP_NEAR", "CLIP_FAR"]

# The project's release, which the library was built as.
__version__ = _viewing.__version__

_INT32 = (-(2**31), 2**31 - 1)


def _as_array(value, name):
    """value as a float32 or float64 array in native byte order, its values
    untouched."""
    if isinstance(value, np.ma.MaskedArray):
        # asarray would drop the mask and compute the masked values.
        raise TypeError(f"{name}: a masked array is not taken (its mask would be dropped); "
                        "pass its unmasked rows, or .filled() with a value")
    try:
        a = np.asarray(value)
    except ValueError as error:  # a ragged nesting of sequences
        raise ValueError(f"{name}: not a rectangular array of numbers ({error})") from None
    except OverflowError:  # an int beyond float64's range among floats
        a = np.asarray(value, dtype=object)
    if not isinstance(value, (np.ndarray, np.generic)):
        # numpy holds Python ints beyond 64 bits as objects, and rounds ints
        # it mixes with floats to float64.
        if a.dtype == object:
            return _numbers(a, name)
        if a.dtype == np.float64:
            _ints_kept(value, a, name)
    # By value, not by the dtype object: a pickled array, a ctypes-backed one
    # or one whose dtype carries metadata has a dtype of its own.
    if a.dtype.kind == "f" and a.dtype.itemsize in (4, 8):
        return a if a.dtype.isnative else a.astype(a.dtype.newbyteorder("="))  # a byte swap: exact
    if a.dtype.kind in "iu":
        return _integers(a, name)
    raise _wrong_type(name, a.dtype)


def _wrong_type(name, what):
    return TypeError(f"{name}: expected float32, float64 or integer values, not {what}")


_FLOAT32_MAX = int(np.finfo(np.float32).max)


def _int_float(n):
    """The float32 the int n is exactly, as a Python float, or None."""
    if abs(n) > _FLOAT32_MAX:
        return None
    f = float(n)
    return f if f == n and float(np.float32(f)) == f else None


def _not_a_float(name, index, n):
    # An int of many digits is named by its size: str() refuses the longest.
    shown = str(n) if n.bit_length() <= 256 else f"an integer of {n.bit_length()} bits"
    return ValueError(f"{name}{_where(index)} = {shown} " +
                      (_OUTSIDE if abs(n) > _FLOAT32_MAX else "is not exactly a float32"))


# Past the largest float no rounding gives the value: the program's words.
_OUTSIDE = "is outside the float range"


def _numbers(a, name):
    """The Python numbers of an object array numpy made of a sequence or a
    scalar, as float64: an int where it is exactly a float32, a float as it
    is (checked as a float64 afterwards)."""
    out = np.empty(a.shape, np.float64)
    for index, v in np.ndenumerate(a):
        if isinstance(v, (bool, np.bool_)):
            raise _wrong_type(name, "bool")
        if isinstance(v, (int, np.integer)):
            f = _int_float(int(v))
            if f is None:
                raise _not_a_float(name, index, int(v))
            out[index] = f
        elif isinstance(v, (float, np.float32, np.float64)):
            out[index] = v
        elif isinstance(v, (list, tuple)):
            raise ValueError(f"{name}: not a rectangular array of numbers")
        else:
            raise _wrong_type(name, type(v).__name__)
    return out


def _ints_kept(value, a, name):
    """Refuses an int of the sequence value that numpy rounded on the way to
    the float64 array a: only a value of 2^53 or more can be, so only those
    are looked up."""
    for index in map(tuple, np.argwhere(np.abs(a) >= 2.0**53)):
        v = value
        for i in index:
            v = v[i]
        # Python's own comparison of an int with a float is exact; numpy's is not.
        if isinstance(v, (int, np.integer)) and not isinstance(v, (bool, np.bool_)) and int(v) != float(a[index]):
            raise _not_a_float(name, index, int(v))


def _integers(a, name):
    """An integer array as float32, refused where a value is not exactly a float."""
    f = a.astype(np.float32)
    # Every 64-bit integer is within float32's range, but the largest round
    # to 2^63 (int64) or 2^64 (uint64), which the integer type does not hold:
    # not exact, and kept out of the cast back.
    beyond = f >= np.float32(2.0 ** (8 * a.dtype.itemsize - (a.dtype.kind == "i")))
    bad = beyond | (np.where(beyond, 0, f).astype(a.dtype) != a)
    if bad.any():
        index = np.unravel_index(np.flatnonzero(bad)[0], a.shape)
        raise _not_a_float(name, index, int(a[index]))
    return f


def _where(index):
    return "[" + ", ".join(str(int(i)) for i in index) + "]" if index else ""


def _exact(value, name, shape):
    """A small input (a point, a matrix, a scalar) as float32, checked exactly."""
    a = _as_array(value, name)
    if a.shape != shape:
        raise ValueError(f"{name}: expected shape {shape}, got {a.shape}")
    return _float32s(a, name)


def _rows(value, name, columns):
    """An (n, columns) array, or (n,) for columns None, as C-ordered float32,
    checked exactly."""
    a = _as_array(value, name)
    if a.ndim != (1 if columns is None else 2) or columns is not None and a.shape[1] != columns:
        raise ValueError(f"{name}: expected shape {'(n,)' if columns is None else f'(n, {columns})'}, got {a.shape}")
    return _float32s(a, name)


def _float32s(a, name):
    """A float32 or float64 array (_as_array) as C-ordered float32, refused
    where a float64 value is not exactly a float32."""
    if a.dtype.itemsize == 8:
        with np.errstate(over="ignore"):  # beyond float32's range: refused below
            f = a.astype(np.float32)
        same = f.astype(np.float64).view(np.uint64) == a.view(np.uint64)
        if not same.all():
            index = tuple(np.argwhere(~same)[0]) if a.shape else ()
            value = float(a[index])
            why = (_OUTSIDE if abs(value) > _FLOAT32_MAX else
                   "is not exactly a float32; round it first (numpy.float32) if that is meant")
            raise ValueError(f"{name}{_where(index)} = {value!r} {why}")
        a = f
    return np.ascontiguousarray(a)


def _scalar(value, name):
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected a number, not a bool")
    if not isinstance(value, (int, float, np.integer, np.floating)):
        raise TypeError(f"{name}: expected a number, not {type(value).__name__}")
    return float(_exact(value, name, ()))


def _double(value, name):
    """A number as the double it is exactly: a Python float or a numpy
    float32 or float64 as it is, an int only where it is exactly a double."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected a number, not a bool")
    if isinstance(value, (int, np.integer)):
        n = int(value)
        try:
            f = float(n)
        except OverflowError:
            f = None
        if f is None or f != n:  # Python compares an int with a float exactly
            shown = str(n) if n.bit_length() <= 256 else f"an integer of {n.bit_length()} bits"
            raise ValueError(f"{name} = {shown} is not exactly a float64")
        return f
    if isinstance(value, np.float16):
        raise _wrong_type(name, "float16")  # as in an array
    if isinstance(value, (float, np.floating)):
        f = float(value)
        if f == f and f != value:  # a longer float (numpy.longdouble) that a double does not hold
            raise ValueError(f"{name} = {value!r} is not exactly a float64")
        return f
    raise TypeError(f"{name}: expected a number, not {type(value).__name__}")


def _picture_fov(value, name="fov"):
    """A picture's field of view, by the program's rule for its --fov and
    with its message, both the extension's."""
    fov = _scalar(value, name)
    if not _viewing._is_picture_fov(fov):
        raise ValueError(f"{name}: " + _viewing._picture_fov_message(_shown(value, fov)))
    return fov


def _shown(value, f):
    """A number as given: an int as it is, else the float's repr."""
    return str(value) if isinstance(value, (int, np.integer)) else repr(f)


def _raster_size(value, name):
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected an integer, not a bool")
    try:
        n = operator.index(value)
    except TypeError:
        raise TypeError(f"{name}: expected an integer, not {type(value).__name__}") from None
    if not _INT32[0] <= n <= _INT32[1]:
        raise ValueError(f"{name}: {n} is beyond the 32-bit integers")
    return n


def _raster(width, height):
    """A raster the projection gives a picture on, by the program's rule for
    its --raster and with its words, both the extension's."""
    width, height = _raster_size(width, "width"), _raster_size(height, "height")
    complaint = _viewing._raster_complaint(width, height)
    if complaint:
        raise ValueError(f"width, height: a raster {width} x {height} {complaint}")
    return width, height


def _threads(value):
    """The count of threads for the batch: 1 the calling thread alone, 0
    one per core the process may run on, n at most n."""
    if isinstance(value, (bool, np.bool_)):
        raise TypeError("threads: expected an integer, not a bool")
    try:
        n = operator.index(value)
    except TypeError:
        raise TypeError(f"threads: expected an integer, not {type(value).__name__}") from None
    if n < 0:
        raise ValueError(f"threads: {n} is negative (0 is one thread per core, 1 the calling thread alone)")
    if n > 2**32 - 1:
        raise ValueError(f"threads: {n} is beyond the 32-bit unsigned integers")
    return n


def _camera(look_from, look_at):
    """The six coordinates, as the floats they are exactly."""
    points = (_exact(look_from, "look_from", (3,)), _exact(look_at, "look_at", (3,)))
    return [float(c) for p in points for c in p]


def _points(points):
    a = _as_array(points, "points")
    if a.ndim != 2 or a.shape[1] != 3:
        raise ValueError(f"points: expected shape (n, 3), got {a.shape}")
    return a


def view_matrix(look_from, look_at):
    """The (3, 4) float32 view matrix of the camera at look_from looking at
    look_at (each three numbers, world units): rows (U | m9), (V | m10),
    (N | m11), U right, V up, N from look_from toward look_at.

    A camera with no frame raises ValueError naming the reason (see
    frame_domain).
    """
    return _viewing.view_matrix(*_camera(look_from, look_at))


def frame_domain(look_from, look_at):
    """Whether the camera at look_from looking at look_at (each three
    numbers, world units) has a frame, as a str: "Usable" (view_matrix
    gives it), "SamePoint" (the two points are equal: no viewing
    direction), "Vertical" (looking straight, or all but straight, up or
    down: no up vector) or "OutOfRange" (an infinite or NaN coordinate, or
    a value of the frame beyond the float32 range)."""
    return _viewing.frame_domain(*_camera(look_from, look_at))


# |U.V|, |V.N| and |U.N| of a camera's frame.
FrameSkew = collections.namedtuple("FrameSkew", ["uv", "vn", "un"])

# Past this (2^-20) a frame is not orthonormal to float precision.
LARGEST_SKEW = _viewing._largest_skew


def frame_skew(look_from, look_at):
    """How far the frame of the camera at look_from looking at look_at (each
    three numbers, world units) is from orthogonal: a FrameSkew (uv, vn, un)
    of |U.V|, |V.N| and |U.N|, Python floats, each dot product of the
    matrix's float32 rows summed in double. A float's rounding leaves each
    within a few 2^-24; where the largest passes LARGEST_SKEW (2^-20) the
    frame is not orthonormal to float precision, as happens near the
    vertical, where the model's V - d N cancels (Look From (0, 0, 0), Look
    At (0.01, 100, 0) gives |V.N| about 1e-4). The bits stay the model's;
    the program says so in a line after its result. A camera with no frame
    raises ValueError as view_matrix does."""
    return FrameSkew(*_viewing._frame_skew(view_matrix(look_from, look_at)))


def transform_points(matrix, points, *, threads=1, out=None):
    """World points, an (n, 3) array (float32, float64 or integers, any
    strides), into view coordinates under matrix (a (3, 4) view matrix):
    a new (n, 3) float32 array, each point's (x, y, z) along U, V and N.
    The points are left as they are. threads: 1 the calling thread alone,
    0 one thread per core the process may run on, n at most n threads;
    the same bits whatever the count (a negative count is a ValueError,
    anything but an integer a TypeError). out: an (n, 3) float32 array,
    C-contiguous and writable, apart from points, to write the result into
    and return in place of a new one (numpy's convention: a TypeError for
    another type or dtype, a ValueError for another shape or layout)."""
    return _viewing.transform_points(_exact(matrix, "matrix", (3, 4)), _points(points), _threads(threads), out)


def project_points(matrix, points, fov, width, height, *, threads=1, out=None):
    """World points, an (n, 3) array (float32, float64 or integers, any
    strides), projected under matrix (a (3, 4) view matrix) onto a width x
    height raster (integers within 32 bits): a new (n, 2) float32 array of
    (sx, sy) in pixels, origin top-left, y down; fov is the full horizontal
    opening in degrees. fov and the raster follow the program's rules for
    --fov and --raster (ValueError, with its words, otherwise): fov
    between 0 and 180 degrees, and width and height at least 2 with width
    / height, the integer quotient that is the vertical scale's, not 0
    (a raster taller than wide has no picture). The array is in column
    order (all sx, then all sy), as the library's batch writes it. Nothing
    is clipped or refused for where it lies: a point in the eye's plane
    gives infinities or NaN, one behind the camera lands mirrored through
    the centre. A C-ordered float32 array is read where it is, not copied.
    threads as for transform_points. out: an (n, 2) float32 array in
    Fortran order (np.empty((n, 2), np.float32, order="F")), as the result
    is laid out, otherwise as transform_points' out."""
    return _viewing.project_points(_exact(matrix, "matrix", (3, 4)), _points(points), _picture_fov(fov),
                                   *_raster(width, height), _threads(threads), out)


def _pixels(pixels):
    a = _as_array(pixels, "pixels")
    if a.ndim != 2 or a.shape[1] != 2:
        raise ValueError(f"pixels: expected shape (n, 2), got {a.shape}")
    return a


def unproject_points(matrix, pixels, fov, width, height):
    """Raster positions, an (n, 2) array of (sx, sy) in pixels (float32,
    float64 or integers, any strides; origin top-left, y down), to their
    rays under matrix (a (3, 4) view matrix) on a width x height raster
    (integers within 32 bits) with fov the full horizontal opening in
    degrees, as project_points takes them and by its rules: a new (n, 3)
    float32 array of world directions from Look From, not normalized, whose
    view depth is 1, so that look_from + t * ray is the point at depth t on
    that pixel's ray. A pixel's centre is (i + 0.5, j + 0.5). Nothing is
    refused for where it lies: a position that is not finite gives
    infinities or NaN."""
    return _viewing.unproject_points(_exact(matrix, "matrix", (3, 4)), _pixels(pixels), _picture_fov(fov),
                                     *_raster(width, height))


def sin_degrees(x):
    """sin(x pi/180) of the angle x in degrees with the exact pi, correctly
    rounded to a float (ties to even): exactly the C++ SinDegrees, so
    sin_degrees(30) is 0.5 and sin_degrees(180) is 0.0. x is a float, a
    numpy float32 or float64, or an int that a float holds exactly (else
    ValueError). A zero result has the sign of x; infinities and NaN give
    NaN."""
    return _viewing.sin_degrees(_double(x, "x"))


def cos_degrees(x):
    """cos(x pi/180) of the angle x in degrees, correctly rounded to a float:
    exactly the C++ CosDegrees, so cos_degrees(60) is 0.5 and cos_degrees(90)
    is 0.0 (a zero result is always +0.0). x as for sin_degrees."""
    return _viewing.cos_degrees(_double(x, "x"))


def orbit_camera(look_at, distance, azimuth, elevation):
    """The Look From, a (3,) float32 array, of a camera at distance from
    look_at (three numbers, world units) in the direction of azimuth and
    elevation (degrees): look_at + distance (ce sa, se, -ce ca), with the
    correctly rounded sines and cosines of the angles, as the C++
    OrbitCamera gives it. Azimuth 0, elevation 0 stands on the -z side
    looking toward +z; azimuth 90 on the +x side; elevation 90 straight
    above look_at, which has no frame ("Vertical"). Every number must be
    exactly a float32, as everywhere in this package."""
    at = _exact(look_at, "look_at", (3,))
    return _viewing.orbit_camera(*(float(c) for c in at), _scalar(distance, "distance"),
                                 _scalar(azimuth, "azimuth"), _scalar(elevation, "elevation"))


def plot(look_from, look_at, ax=None, fov=60):
    """The scene (ground grid, axes, the cross at Look At) as the camera sees
    it on the program's 800 x 600 SVG raster, drawn from the same projected
    and clipped segments as its SVG picture, one line collection a part;
    fov is the full horizontal opening in degrees, between 0 and 180 as the
    program's --fov (else ValueError). Draws into ax (a 2D matplotlib Axes,
    else TypeError; a new figure's where None) and returns the figure. Needs matplotlib; a
    camera with no frame raises ValueError as view_matrix does."""
    from viewing import _plot
    return _plot.plot(look_from, look_at, ax=ax, fov=fov)


def plot_frame(look_from, look_at, ax=None):
    """The camera's U, V and N drawn in 3D at Look From, with the scene, into
    ax (a matplotlib 3D Axes, else TypeError; a new figure's where None).
    Returns the figure. Needs matplotlib; a camera with no frame raises
    ValueError as view_matrix does."""
    from viewing import _plot
    return _plot.plot_frame(look_from, look_at, ax=ax)


def plot_world(look_from, look_at, point=None, observer=None, ax=None, fov=60, near=None, far=None, ortho=None,
               convention=None, reversed_z=False, segment=None, raster=(800, 600)):
    """The camera in its world, as the program's --world-svg draws it: the
    scene, Look From, U, V and N as arrows of length 1, the frustum out to
    Look At's depth and its image rectangle, Look At, and with point (three
    numbers) the point, its projector to Look From and where that crosses
    the image rectangle's plane; seen by an observer standing at observer
    (three numbers; by default behind, right of and above the camera) and
    looking at the midpoint of look_from and look_at. The same segments as
    the SVG's, one line collection a class; fov is the camera's, as for
    plot. Draws into ax (a 2D Axes, as for plot; a new figure's where None) and returns the figure.

    With any of near, far, ortho, convention, reversed_z or segment the
    projection stage is drawn as the program draws it with --near, --far,
    --ortho, --convention, --reversed-z and --segment: the frustum cut by
    its near and far planes (an orthographic one, of box height ortho, as
    its box; a far of infinity drawn out of the picture, with a note), a
    point outside it marked clipped, and segment (two points, (2, 3)) with
    its visible part and its clipped parts apart. near 0.1 (numpy.float32)
    and far 100 where not given; the stage's fov_y is fov and its aspect
    raster_aspect(*raster) (raster: (width, height), by the program's
    --raster rules). The values follow the program's rules (ValueError,
    with its words), as perspective_matrix's do.

    An observer without a frame raises ValueError with the program's
    message; a camera without one as view_matrix does."""
    from viewing import _plot
    return _plot.plot_world(look_from, look_at, point=point, observer=observer, ax=ax, fov=fov, near=near, far=far,
                            ortho=ortho, convention=convention, reversed_z=reversed_z, segment=segment,
                            raster=raster)


def plot_ndc(look_from, look_at, near=np.float32(0.1), far=100, point=None, observer=None, ax=None, fov=60,
             ortho=None, convention="direct3d", reversed_z=False, segment=None, raster=(800, 600)):
    """What the projection makes of the world, as the program's --ndc-svg
    draws it: the cube of NDC (x and y from -1 to 1, z over the
    convention's depth range; near face, far face and the edges between
    them) with the part of the scene inside the frustum, clipped in clip
    space and divided, Look At, the point (marked clipped outside the
    frustum) and the segment, in the world picture's classes and colours,
    with a note of which face is near and which far. The stage as
    plot_world takes it (near and far here positional, with the program's
    defaults); observer (three numbers, NDC) where it stands, by default
    on the near side, to the right and above, looking at the cube's centre.
    Draws into ax (a 2D Axes, as for plot; a new figure's where None) and
    returns the figure. A camera without a frame raises ValueError as
    view_matrix does; an observer without one with the program's
    message."""
    from viewing import _plot
    return _plot.plot_ndc(look_from, look_at, near, far, point=point, observer=observer, ax=ax, fov=fov, ortho=ortho,
                          convention=convention, reversed_z=reversed_z, segment=segment, raster=raster)


# The projection stage: 4x4 matrices (row-major (4, 4) float32 arrays acting
# on column vectors, clip = M (x, y, z, 1)), clip space, NDC and the window.

# A convention's three choices, each the name of the library's enumerator:
# handedness "Left" (the camera looks along +z of its view, this library's
# frame) or "Right" (along -z); depth "MinusOneToOne", "ZeroToOne" or
# "OneToZero" (the NDC z of near and far); y "Up" or "Down" (NDC y).
Conventions = collections.namedtuple("Conventions", ["handedness", "depth", "y"])

# The planes of a clip code's bits.
CLIP_LEFT, CLIP_RIGHT, CLIP_BOTTOM, CLIP_TOP, CLIP_NEAR, CLIP_FAR = 1, 2, 4, 8, 16, 32


def conventions(name="direct3d", *, reversed_z=False):
    """The Conventions of a graphics interface by the program's name for it
    (its --convention): "opengl" (right-handed, depth -1 to 1, y up),
    "direct3d" (left-handed, depth 0 to 1, y up: this library's own hand)
    or "vulkan" (right-handed, depth 0 to 1, y down); reversed_z puts depth
    1 at near and 0 at far. Another name is a ValueError with the program's
    words."""
    if not isinstance(name, str):
        raise TypeError(f"convention: expected a name (str), not {type(name).__name__}")
    return Conventions(*_viewing._conventions(name, _flag(reversed_z, "reversed_z")))


def _flag(value, name):
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name}: expected a bool, not {type(value).__name__}")
    return bool(value)


def _conventions(convention, reversed_z):
    """convention as the extension's three words: a name (conventions), or
    Conventions (any triple of the words), its depth 1 to 0 with reversed_z."""
    if isinstance(convention, str):
        return tuple(conventions(convention, reversed_z=reversed_z))
    if not isinstance(convention, tuple) or len(convention) != 3 or not all(isinstance(w, str) for w in convention):
        raise TypeError("convention: expected a name (opengl, direct3d or vulkan) or Conventions, "
                        f"not {type(convention).__name__}")
    words = Conventions(*convention)
    if _flag(reversed_z, "reversed_z"):
        words = words._replace(depth="OneToZero")
    _viewing._convention_words(tuple(words))  # ValueError naming the word that is none
    return tuple(words)


def _depth(convention, reversed_z):
    return _conventions(convention, reversed_z)[1]


def _finite(value, name, nonzero=False):
    f = _scalar(value, name)
    if not np.isfinite(f) or nonzero and f == 0:
        raise ValueError(f"{name}: {_shown(value, f)} is not a finite number" + (" other than 0" if nonzero else ""))
    return f


def _matrix4(value, name):
    return _exact(value, name, (4, 4))


def view_matrix4(look_from, look_at, handedness="Left"):
    """The (4, 4) float32 view matrix of the camera at look_from looking at
    look_at (each three numbers, world units), as the projection stage
    takes it: for "Left" (this library's frame) the rows (U | m9),
    (V | m10), (N | m11), (0, 0, 0, 1) of view_matrix; for "Right" (the
    camera looks along -z, as OpenGL's) U and N and their translations
    negated. Exact: copies and negations. A camera with no frame raises
    ValueError as view_matrix does."""
    if handedness not in ("Left", "Right"):
        raise ValueError(f'handedness: {handedness!r} is neither "Left" nor "Right"')
    return _viewing.view_matrix4(view_matrix(look_from, look_at), handedness)


def perspective_matrix(fov_y, aspect, near, far, convention="direct3d", *, reversed_z=False):
    """The (4, 4) float32 perspective matrix of a vertical opening fov_y
    (degrees, the full angle), aspect (width / height, see raster_aspect)
    and the near and far distances, in convention (a name, as conventions
    takes it, or Conventions; reversed_z as there). With t the tangent of
    half fov_y, D = far - near and s +1 for a left hand, -1 for a right
    one: P00 = 1 / (aspect t), P11 = 1 / t (negated for y "Down"), P32 =
    s, and P22, P23 by the depth range (far + near and 2 far near over D
    for -1 to 1, far and far near over D for 0 to 1), each one rounding.
    far may be infinity (the limits). The values follow the program's
    rules (ValueError, with its words): fov_y as its --fov, near above 0,
    far above near; aspect finite and not 0."""
    words = _conventions(convention, reversed_z)
    f = _picture_fov(fov_y, "fov_y")
    a = _finite(aspect, "aspect", nonzero=True)
    n, d = _scalar(near, "near"), _scalar(far, "far")
    _stage_values(near, n, far, d, False)
    return _viewing.perspective_matrix(f, a, n, d, words)


def _stage_values(near, n, far, f, orthographic):
    near_complaint, far_complaint = _viewing._stage_complaints(n, f, orthographic)
    if near_complaint:
        raise ValueError(f"near: {_shown(near, n)} {near_complaint}")
    if far_complaint:
        raise ValueError(f"far: {_shown(far, f)} {far_complaint}")


def orthographic_matrix(left, right, bottom, top, near, far, convention="direct3d", *, reversed_z=False):
    """The (4, 4) float32 orthographic matrix of the box left..right,
    bottom..top, near..far (view units; see orthographic_box for the box
    of a height), in convention as perspective_matrix takes it: P00 = 2 /
    (right - left), P03 = -(right + left) / (right - left), P11 and P13
    alike from bottom and top (negated for y "Down"), P22 and P23 by the
    depth range, P33 = 1, each one rounding. Every value finite, and
    left, bottom and near each different from right, top and far (else
    ValueError): an equal pair divides by zero. near may be 0 or
    negative."""
    words = _conventions(convention, reversed_z)
    names = ("left", "right", "bottom", "top", "near", "far")
    values = [_finite(v, k) for v, k in zip((left, right, bottom, top, near, far), names)]
    for i in (0, 2, 4):
        if values[i] == values[i + 1]:
            raise ValueError(f"{names[i]}, {names[i + 1]}: both are {values[i]!r}, so the box has no extent")
    return _viewing.orthographic_matrix(*values, words)


def raster_aspect(width, height):
    """The aspect of a width x height raster for a projection matrix, as a
    Python float: width / height in extended precision, rounded once to
    float32 (320 x 200 gives 1.6, where project_points' vertical scale takes
    the integer quotient 1). width and height are integers within 32 bits,
    height not 0 (else ValueError)."""
    w, h = _raster_size(width, "width"), _raster_size(height, "height")
    if h == 0:
        raise ValueError("height: 0 gives no aspect")
    return _viewing.raster_aspect(w, h)


def orthographic_box(aspect, height):
    """The orthographic box of a height, its width by aspect, as the
    program's --ortho forms it: (left, right, bottom, top) Python floats,
    bottom = -(height / 2), top = height / 2, right = (aspect height) / 2,
    left = -right, each rounded once to float32. height above 0 and finite,
    aspect finite and not 0 (else ValueError)."""
    a = _finite(aspect, "aspect", nonzero=True)
    h = _scalar(height, "height")
    complaint = _viewing._height_complaint(h)
    if complaint:
        raise ValueError(f"height: {_shown(height, h)} {complaint}")
    return _viewing.orthographic_box(a, h)


def multiply_matrices(a, b):
    """The (4, 4) float32 product a b of two (4, 4) matrices, each entry
    (((a_r0 b_0c + a_r1 b_1c) + a_r2 b_2c) + a_r3 b_3c) rounded once: the
    projection times the view is multiply_matrices(projection, view)."""
    return _viewing.multiply_matrices(_matrix4(a, "a"), _matrix4(b, "b"))


def clip_points(view, projection, points, *, threads=1):
    """World points, an (n, 3) array (float32, float64 or integers, any
    strides), to their clip coordinates: a new (n, 4) float32 array of (x,
    y, z, w). view and projection are (4, 4) matrices (view_matrix4 and
    perspective_matrix or orthographic_matrix): each point through the view
    (its first three rows), rounded, then through the projection, rounded.
    With view None, projection is taken as the product projection times
    view already formed (multiply_matrices), one product a point, whose
    bits may differ from the two steps'. Nothing is clipped. threads as
    for transform_points."""
    v = None if view is None else _matrix4(view, "view")
    return _viewing.clip_points(v, _matrix4(projection, "projection"), _points(points), _threads(threads))


def ndc_points(clips):
    """The perspective divide of clip points, an (n, 4) array of (x, y, z,
    w): a new (n, 3) float32 array of (x / w, y / w, z / w), each rounded.
    A zero w gives infinities (NaN for a zero component); a point behind
    the eye (w < 0) lands mirrored, as nothing is clipped."""
    return _viewing.ndc_points(_rows(clips, "clips", 4))


def window_points(points, viewport, convention="direct3d", *, reversed_z=False, threads=1):
    """The window positions and depths of clip points, an (n, 4) array
    (divided first, as ndc_points does), or of NDC points, an (n, 3) array:
    a new (n, 3) float32 array of (x, y, depth). viewport is (x, y, width,
    height) in pixels, y growing down from the top-left corner;
    convention as perspective_matrix takes it: x = x0 + (ndc.x + 1) (width
    0.5), y = y0 + (1 - ndc.y) (height 0.5) for y "Up" ((ndc.y + 1) for
    "Down"), depth (ndc.z + 1) 0.5 for the range -1 to 1, else ndc.z, each
    rounded once. threads (for clip points) as for transform_points."""
    words = _conventions(convention, reversed_z)
    port = tuple(float(c) for c in _exact(viewport, "viewport", (4,)))
    a = _as_array(points, "points")
    columns = 4 if a.ndim == 2 and a.shape[1] == 4 else 3
    return _viewing.window_points(_rows(points, "points", columns), port, words, _threads(threads))


def clip_codes(clips, convention="direct3d", *, reversed_z=False):
    """For each clip point of an (n, 4) array the planes it is outside of:
    an (n,) uint8 array of CLIP_LEFT (x < -w), CLIP_RIGHT (x > w),
    CLIP_BOTTOM, CLIP_TOP (y against w), CLIP_NEAR and CLIP_FAR (z by the
    convention's depth range) ored together; a NaN sets all six."""
    return _viewing.clip_codes(_rows(clips, "clips", 4), _depth(convention, reversed_z))


def clip_segments(a, b, convention="direct3d", *, reversed_z=False):
    """The part of each segment from a[i] to b[i] (clip points, two (n, 4)
    arrays) inside the six planes (homogeneous Liang-Barsky): (visible, a,
    b), visible an (n,) bool array, a and b new (n, 4) float32 arrays of the
    visible part's ends (an end no plane moves keeps its bits; where
    nothing is visible the ends as given)."""
    return _viewing.clip_segments(_rows(a, "a", 4), _rows(b, "b", 4), _depth(convention, reversed_z))


def frustum_planes(matrix, convention="direct3d", *, reversed_z=False):
    """The six planes of the frustum of a (4, 4) projection (or projection
    times view) matrix, a new (6, 4) float32 array of (a, b, c, d) in the
    order left, right, bottom, top, near, far: a point is on the inner side
    where a x + b y + c z + d >= 0. Each coefficient one sum of two rows'
    entries, rounded; not normalized. The near and far planes follow the
    convention's depth range."""
    return _viewing.frustum_planes(_matrix4(matrix, "matrix"), _depth(convention, reversed_z))


def _containments(codes):
    return np.array(_viewing._containments)[codes]


def classify_spheres(planes, centres, radii):
    """Each sphere (centres an (n, 3) array, radii an (n,) array) against
    the six planes of frustum_planes: an (n,) array of str, "Inside",
    "Intersecting" or "Outside", decided in extended precision without
    rounding (a NaN leaves a plane undecided: "Intersecting" unless another
    plane puts the sphere outside)."""
    return _containments(_viewing.classify_spheres(_exact(planes, "planes", (6, 4)), _rows(centres, "centres", 3),
                                                   _rows(radii, "radii", None)))


def classify_boxes(planes, lo, hi):
    """Each axis-aligned box from lo[i] to hi[i] (two (n, 3) arrays) against
    the six planes, as classify_spheres."""
    return _containments(_viewing.classify_boxes(_exact(planes, "planes", (6, 4)), _rows(lo, "lo", 3),
                                                 _rows(hi, "hi", 3)))
