# The package's release is the project's: the one version in the top
# CMakeLists.txt, which the library and the program are built as too.

import importlib.metadata
import pathlib
import re

import pytest

import viewing
from viewing import _viewing

CMAKELISTS = pathlib.Path(__file__).parent.parent.parent / "CMakeLists.txt"


@pytest.mark.skipif(not CMAKELISTS.exists(), reason="the source tree's CMakeLists.txt is not here")
def test_the_version_is_the_projects():
    project = re.search(r"^project\(viewframe VERSION ([0-9.]+)", CMAKELISTS.read_text(), re.M).group(1)
    assert viewing.__version__ == _viewing.__version__ == project
    # Installed (pip), the distribution says the same.
    try:
        dist = importlib.metadata.distribution("viewing")
    except importlib.metadata.PackageNotFoundError:
        return
    if pathlib.Path(dist.locate_file("viewing/__init__.py")).resolve() == pathlib.Path(viewing.__file__).resolve():
        assert dist.version == project
