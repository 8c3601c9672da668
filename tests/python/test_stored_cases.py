# The stored results of the x87 build (tests/data/cases.txt), read back
# through the Python package: the frame, the domain, the transform and the
# projection, the points of each matrix and raster in one batch.

import itertools

import numpy as np
import pytest

import viewing
from conftest import CASES_PATH, assert_same_bits


def _float(text):
    return np.float32(float.fromhex(text))


class StoredCases:
    def __init__(self, path):
        header = []
        self.frames, self.domains, self.matrices = [], [], []
        self.transforms, self.projections = [], []
        with open(path) as f:
            for number, line in enumerate(f, 1):
                if line.startswith("#"):
                    header.append(line)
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
        # The file says how its NaNs compare; any NaN for a NaN unless it says
        # nothing of the kind.
        self.nan_matches_any_nan = any("matches any NaN" in line for line in header)


def _rows(m):
    """m0..m11 as the (3, 4) rows (U | m9), (V | m10), (N | m11)."""
    m = np.array(m, dtype=np.float32)
    return np.column_stack([m[:9].reshape(3, 3), m[9:]])


@pytest.fixture(scope="module")
def stored():
    s = StoredCases(CASES_PATH)
    assert len(s.frames) > 1000 and len(s.transforms) > 1000 and len(s.projections) > 1000, \
        f"{CASES_PATH} is cut short"
    return s


def test_frames(stored):
    usable = 0
    for number, f in stored.frames:
        look_from, look_at, expected = f[0:3], f[3:6], _rows(f[6:18])
        domain = viewing.frame_domain(look_from, look_at)
        if domain == "Usable":
            usable += 1
            assert_same_bits(viewing.view_matrix(look_from, look_at), expected, stored.nan_matches_any_nan,
                             f"line {number}")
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
        assert_same_bits(view, expected, stored.nan_matches_any_nan, f"xform lines {run[0][0]}-{run[-1][0]}")


def test_projections(stored):
    for (k, fov, width, height), run in _batches(stored.projections):
        points = np.array([c[2][0:3] for c in run], dtype=np.float32)
        expected = np.array([c[2][6:8] for c in run], dtype=np.float32)
        screen = viewing.project_points(stored.matrices[k], points, np.frombuffer(fov, np.float32)[0], width, height)
        assert_same_bits(screen, expected, stored.nan_matches_any_nan, f"proj lines {run[0][0]}-{run[-1][0]}")
