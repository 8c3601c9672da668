# Thin wrapper over the CMake presets.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test clean

build:
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/$(PRESET)/viewframe

test: build
	ctest --preset $(PRESET) -j $(JOBS)

clean:
	rm -rf build
