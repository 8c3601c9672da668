import os
import pathlib

import pytest

# Run outside CTest too: without Debian's numpy (or the package) every test
# here is skipped with the reason, rather than failing to collect. Where the
# package was built or installed to be tested (CTest, make python) a failed
# import is a failure, not a skip.
if os.environ.get("VIEWING_PYTHON_REQUIRED"):
    import numpy as np
    import viewing._viewing  # noqa: F401
else:
    np = pytest.importorskip("numpy", reason="the Python tests need numpy (Debian: python3-numpy)")
    pytest.importorskip("viewing._viewing", reason="the viewing package is neither installed nor on PYTHONPATH")

CASES_PATH = pathlib.Path(os.environ.get("VIEWING_CASES_PATH",
                                         pathlib.Path(__file__).parent.parent / "data" / "cases.txt"))


def bits(a):
    """float32 values as their bits."""
    return np.ascontiguousarray(a, dtype=np.float32).view(np.uint32)


def assert_same_bits(actual, expected, what=""):
    """Equal bits everywhere, a NaN's sign and payload too."""
    actual = np.asarray(actual, dtype=np.float32)
    expected = np.asarray(expected, dtype=np.float32)
    assert actual.shape == expected.shape, what
    differ = bits(actual) != bits(expected)
    if differ.any():
        where = np.argwhere(differ)
        first = tuple(where[0])
        raise AssertionError(
            f"{what}: {len(where)} values differ; first at {first}: "
            f"{_spelling(actual[first])} against {_spelling(expected[first])}")


def _spelling(f):
    return f"nan:{int(bits(f)):08x}" if np.isnan(f) else float(f).hex()


def projected_anyway(matrix, points, fov, width, height, threads=1):
    """The package's projection; where it refuses the field of view or the
    raster (a picture's rules), the refusal checked and the extension's own,
    which computes on any: the library's IEEE values outside its domain."""
    import viewing
    from viewing import _viewing
    if _viewing._is_picture_fov(fov) and not _viewing._raster_complaint(width, height):
        return viewing.project_points(matrix, points, fov, width, height, threads=threads)
    with pytest.raises(ValueError, match=r"^(fov|width, height): "):
        viewing.project_points(matrix, points, fov, width, height, threads=threads)
    return _viewing.project_points(matrix, points, fov, width, height, threads)


def unprojected_anyway(matrix, pixels, fov, width, height):
    """unproject_points as projected_anyway takes project_points."""
    import viewing
    from viewing import _viewing
    if _viewing._is_picture_fov(fov) and not _viewing._raster_complaint(width, height):
        return viewing.unproject_points(matrix, pixels, fov, width, height)
    with pytest.raises(ValueError, match=r"^(fov|width, height): "):
        viewing.unproject_points(matrix, pixels, fov, width, height)
    return _viewing.unproject_points(matrix, pixels, fov, width, height)
