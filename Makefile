# Thin wrapper over the CMake presets.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test bench clean

build:
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Throughput ratios of the projection paths (Release build, needs Google
# Benchmark and GLM).
bench: build
	bash bench/ratios.sh ./build/$(PRESET)/bench/projection_bench

clean:
	rm -rf build
