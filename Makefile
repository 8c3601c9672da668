# Thin wrapper over the CMake presets. WERROR=ON makes every warning an
# error (CI builds so); the setting stays in the build tree's cache.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?=
configure = cmake --preset $(1)$(if $(WERROR), -DVIEWING_WERROR=$(WERROR))
# Debian's Python, which has Debian's numpy, matplotlib and pybind11 (another
# python3 first on PATH may lack them).
PYTHON ?= /usr/bin/python3
VENV ?= build/venv

.PHONY: build run test test-matrix sanitize fuzz bench python install-check deb web serve test-web npm test-npm format format-check clean

build:
	$(call configure,$(PRESET)) -DVIEWING_PYTHON=$(PYTHON)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The program alone: the tests are built by make test.
run:
	$(call configure,$(PRESET)) -DVIEWING_PYTHON=$(PYTHON)
	cmake --build --preset $(PRESET) -j $(JOBS) --target viewframe
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The whole suite on every platform leg: gcc shared clang soft i386 aarch64 wasm
# (LEGS="i386 aarch64" for some of them).
LEGS ?=
test-matrix:
	JOBS=$(JOBS) bash tests/matrix.sh $(LEGS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(call configure,sanitize)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (or FUZZ_RUNS executions, whichever ends first).
FUZZ_SECONDS ?= 120
FUZZ_RUNS ?= 5000000
fuzz:
	$(call configure,fuzz)
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz
	bash tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS)

# Throughput ratios of the projection paths, what the floating-point
# environment guard costs, and how GLM's bits differ from the model's and
# between builds (Release build, needs Google Benchmark and GLM). On a shared
# machine pin it to one idle core: make build && taskset -c 2 make bench (the
# threads' benchmark then has that core alone: bench/README.md runs it apart).
bench: build
	cmake --build --preset $(PRESET) -j $(JOBS) --target extended_soft_bench
	bash bench/ratios.sh ./build/$(PRESET)/bench/projection_bench ./build/$(PRESET)/bench/projection_bench_native
	bash bench/fp_environment_ratio.sh ./build/$(PRESET)/bench/fp_environment_bench ./build/$(PRESET)/bench/fp_environment_unguarded_bench
	bash bench/extended_ratio.sh ./build/$(PRESET)/bench/extended_bench ./build/$(PRESET)/bench/extended_soft_bench
	./build/$(PRESET)/bench/tangent_bench
	cd build/$(PRESET)/bench && ./exactness_vs_glm ./exactness_vs_glm_native ./exactness_vs_glm_native_unfused
	./build/$(PRESET)/bench/batch_paths_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	bash bench/threads_rounds.sh ./build/$(PRESET)/bench/threads_bench 1
	if [ -d build/$(PRESET)/python/package ]; then PYTHONPATH=build/$(PRESET)/python/package $(PYTHON) bench/python_bench.py; fi

# The Python package as its users install it (pip, offline, Debian's build
# tools) into a virtual environment that sees Debian's numpy and matplotlib,
# then its tests against the installed package.
python:
	$(PYTHON) -m venv --system-site-packages $(VENV)
	$(VENV)/bin/pip install --no-build-isolation --no-index ./python
	cd tests/python && VIEWING_PYTHON_REQUIRED=1 MPLBACKEND=Agg PYTHONDONTWRITEBYTECODE=1 \
	  $(if $(wildcard build/$(PRESET)/viewframe),VIEWFRAME_PATH=$(CURDIR)/build/$(PRESET)/viewframe) \
	  ../../$(VENV)/bin/python -m pytest -q -p no:cacheprovider

# A consumer project built against an installed viewing, through find_package
# and through pkg-config, static and shared.
install-check:
	JOBS=$(JOBS) bash tests/consumer/run.sh

# The Debian package, installed, run and removed again (needs root).
deb:
	JOBS=$(JOBS) bash tests/package/deb.sh

# The page, built with Debian's emscripten into build/web; the npm package
# shares its build tree (and so the library's objects).
web_build = @command -v emcmake >/dev/null 2>&1 || { echo "make $@: emscripten is missing (apt-get install emscripten)" >&2; exit 1; } ; \
	. cmake/emscripten-env.sh && emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
	  -DVIEWING_BUILD_TESTS=OFF -DVIEWING_BUILD_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=node \
	  -DVIEWING_WEB_DIR="$(CURDIR)/build/web" -DVIEWING_NPM_DIR="$(CURDIR)/build/npm/package" && \
	  cmake --build build/web-build -j $(JOBS) --target $(1)
web:
	$(call web_build,viewframe_web)

serve: web
	@echo "Serving build/web on http://127.0.0.1:8000/ (Ctrl-C stops)"
	python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web

# The page in headless Chromium against the console program's output.
test-web: web build
	bash web/test/run.sh

# The npm package of the WebAssembly build, packed by npm pack into
# build/npm/viewing-VERSION.tgz.
npm:
	$(call web_build,viewing_npm)
	rm -f build/npm/viewing-*.tgz
	cd build/npm && npm pack --silent ./package

# The package against the stored cases and the console program, and its
# tarball installed offline into an empty project.
test-npm: npm build
	node --test web/npm/test/*.test.mjs

# The C and C++ sources in the style of .clang-format (the generated tables keep
# their generators' layout behind a clang-format off line).
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
format:
	@clang-format -i $(FORMAT_FILES)
format-check:
	@clang-format --dry-run -Werror $(FORMAT_FILES) && echo "the C++ sources are formatted"

clean:
	rm -rf build
