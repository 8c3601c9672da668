# Thin wrapper over the CMake presets. WERROR=ON makes every warning an
# error (CI builds so); the setting stays in the build tree's cache.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR ?=
configure = cmake --preset $(1)$(if $(WERROR), -DVIEWING_WERROR=$(WERROR))

.PHONY: build run test test-matrix sanitize fuzz bench install-check deb clean

build:
	$(call configure,$(PRESET))
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The whole suite on every platform leg: gcc shared clang soft i386 aarch64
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
# machine pin it to one idle core: make build && taskset -c 2 make bench.
bench: build
	cmake --build --preset $(PRESET) -j $(JOBS) --target extended_soft_bench
	bash bench/ratios.sh ./build/$(PRESET)/bench/projection_bench ./build/$(PRESET)/bench/projection_bench_native
	bash bench/fp_environment_ratio.sh ./build/$(PRESET)/bench/fp_environment_bench ./build/$(PRESET)/bench/fp_environment_unguarded_bench
	bash bench/extended_ratio.sh ./build/$(PRESET)/bench/extended_bench ./build/$(PRESET)/bench/extended_soft_bench
	./build/$(PRESET)/bench/tangent_bench
	cd build/$(PRESET)/bench && ./exactness_vs_glm ./exactness_vs_glm_native ./exactness_vs_glm_native_unfused
	./build/$(PRESET)/bench/batch_paths_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

# A consumer project built against an installed viewing, through find_package
# and through pkg-config, static and shared.
install-check:
	JOBS=$(JOBS) bash tests/consumer/run.sh

# The Debian package, installed, run and removed again (needs root).
deb:
	JOBS=$(JOBS) bash tests/package/deb.sh

clean:
	rm -rf build
