import os
import pathlib

import pytest

# Run outside CTest too: without Debian's numpy (or the package) every test
# here is skipped with the reason, rather than failing to collect.
np = pytest.importorskip("numpy", reason="the Python tests need numpy (Debian: python3-numpy)")
pytest.importorskip("viewing._viewing", reason="the viewing package is neither installed nor on PYTHONPATH")

CASES_PATH = pathlib.Path(os.environ.get("VIEWING_CASES_PATH",
                                         pathlib.Path(__file__).parent.parent / "data" / "cases.txt"))


def bits(a):
    """float32 values as their bits."""
    return np.ascontiguousarray(a, dtype=np.float32).view(np.uint32)


def assert_same_bits(actual, expected, nan_matches_any_nan=False, what=""):
    """Equal bits everywhere (a NaN: any NaN, where the stored file says so)."""
    actual = np.asarray(actual, dtype=np.float32)
    expected = np.asarray(expected, dtype=np.float32)
    assert actual.shape == expected.shape, what
    differ = bits(actual) != bits(expected)
    if nan_matches_any_nan:
        differ &= ~(np.isnan(actual) & np.isnan(expected))
    if differ.any():
        where = np.argwhere(differ)
        first = tuple(where[0])
        raise AssertionError(
            f"{what}: {len(where)} values differ; first at {first}: "
            f"{float(actual[first]).hex()} against {float(expected[first]).hex()}")
