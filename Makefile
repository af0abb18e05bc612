# Thin entry points; CMake does the building.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test bench deps clean

deps:
	@scripts/install-deps.sh

# Builds and starts the utility (pass options with ARGS="--simulate=demo.xml").
run: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX51_TESTS=OFF
	cmake --build build -j $(JOBS)
	./build/rvx51-config $(ARGS)

# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DRVX51_SANITIZE=ON -DRVX51_TESTS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure

# Optimised, unsanitised build of the benchmarks.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRVX51_TESTS=OFF -DRVX51_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	build-bench/bench/rvx51-bench-config_file
	umockdev-wrapper build-bench/bench/rvx51-bench-device
	xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/rvx51-bench-update_buttons
	xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/rvx51-bench-startup

clean:
	rm -rf build build-test build-bench
