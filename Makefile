# Thin wrapper over the CMake presets. WERROR=ON makes every warning an
# error (CI builds so); the setting stays in the build tree's cache.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?=
configure = cmake --preset $(1)$(if $(WERROR), -DVIEWING_WERROR=$(WERROR))

.PHONY: build run test test-matrix sanitize fuzz bench clean

build:
	$(call configure,$(PRESET))
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The whole suite on every platform leg: gcc clang soft i386 aarch64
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

# Throughput ratios of the projection paths (Release build, needs Google
# Benchmark and GLM).
bench: build
	cmake --build --preset $(PRESET) -j $(JOBS) --target extended_soft_bench
	bash bench/ratios.sh ./build/$(PRESET)/bench/projection_bench
	bash bench/extended_ratio.sh ./build/$(PRESET)/bench/extended_bench ./build/$(PRESET)/bench/extended_soft_bench
	./build/$(PRESET)/bench/tangent_bench

clean:
	rm -rf build
