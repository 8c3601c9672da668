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
