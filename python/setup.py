# The extension, linked with the library and the program's scene as the
# project's own CMake build makes them: the static libraries viewing and
# viewframe_console, built here (position-independent, nothing else of the
# project) into the build directory. Their sources and each vector kernel's
# instruction set are listed once, in CMakeLists.txt at the top of the tree.
import os
import shutil
import subprocess

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

EXTENSION_SOURCES = ["src/module.cpp", "src/matrix_array.cpp", "src/point_arrays.cpp", "src/scene_binding.cpp"]

# What the extension needs of the project's build, and nothing more.
CMAKE_OPTIONS = [
    "-DCMAKE_BUILD_TYPE=Release",
    "-DBUILD_SHARED_LIBS=OFF",
    "-DCMAKE_POSITION_INDEPENDENT_CODE=ON",
    "-DVIEWING_BUILD_PROGRAM=ON",  # viewframe_console: the scene and its clipping
    "-DVIEWING_BUILD_TESTS=OFF",
    "-DVIEWING_BUILD_BENCH=OFF",
    "-DVIEWING_INSTALL=OFF",
    "-DVIEWING_BUILD_PYTHON=OFF",
]
# In link order: the scene calls the library.
LIBRARIES = ["viewframe_console", "viewing"]

# The extension's objects a few at a time (VIEWING_BUILD_JOBS to change it).
ParallelCompile("VIEWING_BUILD_JOBS", default=4).install()


class BuildExt(build_ext):
    """Builds the project's static libraries with CMake, then the extension
    against them."""

    def finalize_options(self):
        super().finalize_options()
        self.force = True  # the extension's headers are not listed as dependencies: never take a stale object

    def build_extensions(self):
        if not os.path.exists(os.path.join(ROOT, "CMakeLists.txt")):
            raise RuntimeError(f"the package is built from the viewframe source tree: no CMakeLists.txt in {ROOT}")
        cmake = shutil.which("cmake")
        if cmake is None:
            raise RuntimeError("building the package needs CMake 3.22 or later (Debian: apt-get install cmake)")
        cmake_dir = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        jobs = os.environ.get("VIEWING_BUILD_JOBS") or str(os.cpu_count() or 2)
        subprocess.run([cmake, "-S", ROOT, "-B", cmake_dir, *CMAKE_OPTIONS], check=True)
        subprocess.run([cmake, "--build", cmake_dir, "--parallel", jobs, "--target", *LIBRARIES], check=True)

        archives = [os.path.join(cmake_dir, self.compiler.library_filename(name)) for name in LIBRARIES]
        for archive in archives:
            if not os.path.exists(archive):
                raise RuntimeError(f"CMake built no {archive}")
        for ext in self.extensions:
            # The public headers, the generated version header, and the top
            # of the tree for the program's console/ headers.
            ext.include_dirs += [os.path.join(ROOT, "include"), os.path.join(cmake_dir, "generated", "include"), ROOT]
            ext.extra_objects += archives
            ext.depends += archives
        super().build_extensions()


setup(
    ext_modules=[
        Pybind11Extension(
            "viewing._viewing",
            EXTENSION_SOURCES,
            cxx_std=20,
            # The extension holds no formula; still, nothing of it may be fused.
            extra_compile_args=["-ffp-contract=off"],
        )
    ],
    cmdclass={"build_ext": BuildExt},
)
