# SPDX-License-Identifier: GPL-3.0-or-later
# Front door: make, make run, make test, make bench, make fuzz, make deb.
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
BUILD    ?= build
ASAN     ?= build-asan
CLANG_ASAN ?= build-clang-asan
CLANGXX  ?= $(shell command -v clang++ 2>/dev/null)
BENCHDIR ?= build-bench
FUZZDIR  ?= build-fuzz
DEBDIR   ?= build-deb
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
BENCH_ARGS ?=
PREFIX   ?= /usr/local
DESTDIR  ?=

.PHONY: all deps deps-test build build-tests run test test-unit test-asan test-clang-asan style-check bench fuzz install deb clean

all: build

# What building needs; `make test` checks what the tests add.
deps:
	@scripts/deps.sh build

deps-test:
	@scripts/deps.sh test

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program on the built-in simulated radio.
run: build
	$(BUILD)/veltrano --simulator

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELTRANO_SANITIZE=ON -DVELTRANO_TESTS=ON -DVELTRANO_WERROR=ON $(CMAKE_FLAGS)

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The names in src/ against .clang-tidy (skipped when clang-tidy is missing).
style-check: build
	scripts/style_check.sh $(BUILD) $(JOBS)

# The normal build with its tests, warnings as errors.
build-tests: deps-test $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DVELTRANO_TESTS=ON -DVELTRANO_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The layout and naming check, every test of the normal build, then the unit
# tests again under ASan and UBSan, once built with g++ and once with clang++
# (when it is installed). Every build here treats a warning as an error.
test: build-tests $(ASAN)/CMakeCache.txt
	scripts/style_check.sh $(BUILD) $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -L unit
	@if [ -n "$(CLANGXX)" ]; then \
		$(MAKE) --no-print-directory test-clang-asan; \
	else \
		echo "clang++ not found: the unit tests under clang's ASan and UBSan are skipped"; \
	fi

$(CLANG_ASAN)/CMakeCache.txt:
	cmake -S . -B $(CLANG_ASAN) -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=Debug -DVELTRANO_SANITIZE=ON -DVELTRANO_TESTS=ON -DVELTRANO_WERROR=ON $(CMAKE_FLAGS)

test-clang-asan: $(CLANG_ASAN)/CMakeCache.txt
	cmake --build $(CLANG_ASAN) -j $(JOBS)
	cd $(CLANG_ASAN) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -L unit

# One table of every figure (a few minutes) from a Release build, the
# micro-benchmarks included; BENCH_ARGS=--quick for a short trial run.
bench:
	@scripts/deps.sh bench
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DVELTRANO_BENCH=ON -DVELTRANO_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCHDIR) -j $(JOBS)
	$(BENCHDIR)/bench/system/veltrano_system_bench $(BENCH_ARGS)

# Each fuzz target for FUZZ_SECONDS on its corpus (clang++, libFuzzer, ASan, UBSan).
fuzz:
	@scripts/deps.sh fuzz
	cmake -S . -B $(FUZZDIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVELTRANO_FUZZ=ON -DVELTRANO_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZDIR) -j $(JOBS) --target veltrano_fuzzers
	scripts/fuzz.sh $(FUZZDIR) $(FUZZ_SECONDS)

# bin/veltrano, bin/ts850sim (stripped of their debugging information, as
# install -s does) and their manual pages under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# $(DEBDIR)/veltrano_VERSION_ARCH.deb: both programs under /usr, built with
# Debian's build flags (hardening on), their dependencies found from the
# binaries; then lintian's verdict on it.
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	@scripts/deps.sh deb
	cmake -S . -B $(DEBDIR) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DVELTRANO_DEB=ON -DVELTRANO_TESTS=OFF \
		"-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(DEBDIR) -j $(JOBS)
	rm -f $(DEBDIR)/veltrano_*.deb
	cd $(DEBDIR) && cpack -G DEB
	lintian --info $(DEBDIR)/veltrano_*.deb

clean:
	rm -rf $(BUILD) $(ASAN) $(CLANG_ASAN) $(BENCHDIR) $(FUZZDIR) $(DEBDIR)
