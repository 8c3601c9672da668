# The extension, built from the library's own sources (the lists below) so
# that pip needs nothing but a compiler; the CMake build links the library
# it builds instead (CMakeLists.txt here).
import os

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

ROOT = os.path.relpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# The library (the public API's implementation) and the scene the pictures
# are drawn from.
LIBRARY_SOURCES = [
    "viewing/vector.cpp",
    "viewing/view_matrix.cpp",
    "viewing/projection.cpp",
    "viewing/tangent.cpp",
]
SCENE_SOURCES = []
INCLUDE_DIRS = ["."]

EXTENSION_SOURCES = ["python/src/module.cpp", "python/src/matrix_array.cpp", "python/src/point_arrays.cpp"]

# Every object compiled afresh (a changed header is seen), a few at a time
# (VIEWING_BUILD_JOBS to change it).
ParallelCompile("VIEWING_BUILD_JOBS", default=4).install()


class BuildExt(build_ext):
    """Objects named after their sources from the top of the tree, not with
    the ../ that would lead them out of the build directory."""

    def finalize_options(self):
        super().finalize_options()
        self.force = True  # the headers are not listed as dependencies: never take a stale build

    def build_extensions(self):
        names = self.compiler.object_filenames

        def object_filenames(sources, strip_dir=0, output_dir=""):
            return names([os.path.relpath(s, ROOT) for s in sources], strip_dir, output_dir)

        self.compiler.object_filenames = object_filenames
        super().build_extensions()


setup(
    ext_modules=[
        Pybind11Extension(
            "viewing._viewing",
            [os.path.join(ROOT, s) for s in EXTENSION_SOURCES + LIBRARY_SOURCES + SCENE_SOURCES],
            include_dirs=[os.path.join(ROOT, d) for d in INCLUDE_DIRS],
            cxx_std=20,
            # Every rounding is explicit in the library: nothing may be fused.
            extra_compile_args=["-ffp-contract=off"],
        )
    ],
    cmdclass={"build_ext": BuildExt},
)
