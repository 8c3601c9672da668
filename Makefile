# Thin wrapper over the CMake presets.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's Python, which has Debian's numpy, matplotlib and pybind11 (another
# python3 first on PATH may lack them).
PYTHON ?= /usr/bin/python3
VENV ?= build/venv

.PHONY: build run test test-matrix sanitize fuzz bench python clean

build:
	cmake --preset $(PRESET) -DVIEWING_PYTHON=$(PYTHON)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The whole suite on every platform leg: gcc clang soft i386 aarch64
# (LEGS="i386 aarch64" for some of them).
LEGS ?=
test-matrix:
	bash tests/matrix.sh $(LEGS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (or FUZZ_RUNS executions, whichever ends first).
FUZZ_SECONDS ?= 120
FUZZ_RUNS ?= 5000000
fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz
	bash tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS)

# Throughput ratios of the projection paths (Release build, needs Google
# Benchmark and GLM).
bench: build
	cmake --build --preset $(PRESET) -j $(JOBS) --target extended_soft_bench
	bash bench/ratios.sh ./build/$(PRESET)/bench/projection_bench
	bash bench/extended_ratio.sh ./build/$(PRESET)/bench/extended_bench ./build/$(PRESET)/bench/extended_soft_bench
	./build/$(PRESET)/bench/tangent_bench
	if [ -d build/$(PRESET)/python/package ]; then PYTHONPATH=build/$(PRESET)/python/package $(PYTHON) bench/python_bench.py; fi

# The Python package as its users install it (pip, offline, Debian's build
# tools) into a virtual environment that sees Debian's numpy and matplotlib,
# then its tests against the installed package.
python:
	$(PYTHON) -m venv --system-site-packages $(VENV)
	$(VENV)/bin/pip install --no-build-isolation --no-index ./python
	cd tests/python && MPLBACKEND=Agg PYTHONDONTWRITEBYTECODE=1 ../../$(VENV)/bin/python -m pytest -q -p no:cacheprovider

clean:
	rm -rf build
