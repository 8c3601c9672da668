# The extension is the CMake build's own target viewing_python (module
# _viewing), configured for it alone and built here, then copied into the
# wheel: its sources, the library's and each vector kernel's instruction set
# are listed once, in the CMake files.
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# What the extension needs of the project's build, and nothing more.
CMAKE_OPTIONS = [
    "-DCMAKE_BUILD_TYPE=Release",
    "-DBUILD_SHARED_LIBS=OFF",  # the library inside the module, not beside it
    "-DVIEWING_BUILD_PROGRAM=OFF",
    "-DVIEWING_BUILD_TESTS=OFF",
    "-DVIEWING_BUILD_BENCH=OFF",
    "-DVIEWING_BUILD_FUZZERS=OFF",
    "-DVIEWING_INSTALL=OFF",
    "-DVIEWING_BUILD_PYTHON=ON",
    "-DVIEWING_PYTHON_MODULE_ONLY=ON",
    f"-DVIEWING_PYTHON={sys.executable}",
]


def project_version():
    """The release the top CMakeLists.txt's project() names, which the
    library, the program and the extension are built as."""
    path = os.path.join(ROOT, "CMakeLists.txt")
    if not os.path.exists(path):
        raise RuntimeError(f"the package is built from the viewframe source tree: no CMakeLists.txt in {ROOT}")
    with open(path, encoding="utf-8") as f:
        found = re.search(r"^project\(viewframe\s+VERSION\s+([0-9.]+)", f.read(), re.M)
    if found is None:
        raise RuntimeError(f"no project(viewframe VERSION ...) in {path}")
    return found.group(1)


class CMakeBuild(build_ext):
    """Configures the project's CMake build for the extension alone, builds
    it, and copies the module to where setuptools puts the extension."""

    def build_extension(self, ext):
        cmake = shutil.which("cmake")
        if cmake is None:
            raise RuntimeError("building the package needs CMake 3.22 or later (Debian: apt-get install cmake)")
        cmake_dir = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        jobs = os.environ.get("VIEWING_BUILD_JOBS") or str(os.cpu_count() or 2)
        subprocess.run([cmake, "-S", ROOT, "-B", cmake_dir, *CMAKE_OPTIONS], check=True)
        subprocess.run([cmake, "--build", cmake_dir, "--parallel", jobs, "--target", "viewing_python"], check=True)

        with open(os.path.join(cmake_dir, "python", "viewing_python_module.txt"), encoding="utf-8") as f:
            built = f.read()
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("viewing._viewing", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
