# Thin entry points; CMake does the building.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test quick format check-format lint test-kernel bench package fuzz deps run-deps clean windows windows-deps windows-test

deps:
	@scripts/install-deps.sh

run-deps:
	@scripts/install-deps.sh --run

# Builds and starts the utility: on the board attached, or else on a demo cockpit of simulated
# boards made in demo-cockpit/ on the first run. Options go in ARGS: ARGS="--simulate=demo.xml".
run: run-deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX51_TESTS=OFF
	cmake --build build -j $(JOBS)
	scripts/run-utility.sh build $(ARGS)

# rvx51-config.exe and rvx51-cli.exe for 64-bit Windows in build-windows/, linked statically,
# and their tests. The libraries Debian has no mingw-w64 build of are built once from Debian's
# source packages into a cache outside the clone (scripts/windows-deps.sh says where).
windows-deps:
	@scripts/install-deps.sh --windows

windows: windows-deps
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DRVX51_WINDOWS_DEPS="$$(scripts/windows-deps.sh)" -DCMAKE_BUILD_TYPE=Release -DRVX51_TESTS=ON
	cmake --build build-windows -j $(JOBS)

# The Windows build's tests under Wine, headless, in a Wine prefix made afresh in build-windows/.
windows-test: windows
	cd build-windows && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure

# Checks the style, builds with AddressSanitizer and UndefinedBehaviorSanitizer (warnings are
# errors there) and runs every test: CTest under Xvfb, the Windows build's under Wine, then the
# test through the Linux kernel.
test: deps check-format
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DRVX51_SANITIZE=ON -DRVX51_TESTS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure
	$(MAKE) windows-test
	tests/kernel/run-kernel-test.sh

# The edit-test loop: builds the test build and runs the tests that need no display (core, files,
# device and CLI); `make test` runs the rest.
quick:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DRVX51_SANITIZE=ON -DRVX51_TESTS=ON
	cmake --build build-test -j $(JOBS) --target rvx51-quick-tests
	cd build-test && ctest -L 'core|files|device|cli' --output-on-failure

# Every tracked C++ file as .clang-format lays it out: `make format` applies it, `make test`
# fails on any drift.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

check-format:
	scripts/check-format.sh

# clang-tidy (.clang-tidy) over every tracked source the test build compiles; any warning fails.
lint: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DRVX51_SANITIZE=ON -DRVX51_TESTS=ON
	scripts/lint.sh build-test

# The device layer and rvx51-cli through the real Linux HID stack, in a small VM.
test-kernel: deps
	tests/kernel/run-kernel-test.sh

# The Windows installer (NSIS, per-user) and a zip of the same folder, in build-windows/.
.PHONY: windows-package
windows-package: windows
	cd build-windows && cpack

# Optimised, unsanitised build of the benchmarks.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRVX51_TESTS=OFF -DRVX51_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	build-bench/bench/rvx51-bench-config_file
	build-bench/bench/rvx51-bench-poll
	umockdev-wrapper build-bench/bench/rvx51-bench-device
	xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/rvx51-bench-update_buttons
	xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/rvx51-bench-startup

# The Debian package, build-package/rvx51-config_VERSION_ARCH.deb (installs under /usr).
package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DRVX51_TESTS=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB

# Fuzzes the loader and report unpacking with clang's libFuzzer, FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX51_TESTS=OFF -DRVX51_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target rvx51-fuzz-load_config rvx51-fuzz-unpack_report
	scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-test build-bench build-kernel build-package build-fuzz build-windows
