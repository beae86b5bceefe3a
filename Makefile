# The two commands of the README:
#   make run   installs what is missing, builds, and starts ZORVIK on a
#              demo workspace of its own (never your own files)
#   make test  installs what is missing, builds, and runs every test
#              (plus the core tests under AddressSanitizer and UBSan)
JOBS    ?= $(shell nproc)
BUILD   ?= build
WERROR  ?= $(if $(CI),ON,OFF)

.PHONY: run test deps-run deps-test configure build test-main test-sanitize test-release gallery bench fuzz install deb clean

run: deps-run build
	@sh scripts/run-demo.sh $(BUILD)

test: deps-test test-main test-sanitize test-release

deps-run:
	@sh scripts/deps.sh core gui

deps-test:
	@sh scripts/deps.sh core gui test meta

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_WERROR=$(WERROR)

# The programs and the help document only; the tests build under test.
build: configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik zorvik-cli zorvik-cli-archive zorvik_help

test-main:
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIK_WERROR=$(WERROR)
	cmake --build build-test -j $(JOBS)
	cd build-test && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 120

# The core alone under the sanitizers, leak detection included. Qt is
# barred from this configure, which proves the core needs none of it.
test-sanitize:
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVIK_GUI=OFF -DZORVIK_SANITIZE=ON -DZORVIK_WERROR=$(WERROR) -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure --timeout 300

# The programs alone in Release: the optimiser's own warnings (which a
# Debug build never sees) fail CI too, at the cost of one build of the
# programs, no tests.
test-release:
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIK_TESTS=OFF -DZORVIK_WERROR=$(WERROR)
	cmake --build build-release -j $(JOBS) --target zorvik zorvik-cli zorvik-cli-archive

gallery: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik_gui_tests
	@sh scripts/gallery.sh $(BUILD)

bench: deps-run
	@sh scripts/deps.sh bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIK_GUI=ON -DZORVIK_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@sh scripts/bench.sh build-bench

fuzz:
	@sh scripts/deps.sh core fuzz
	@sh scripts/fuzz.sh

# Only what is installed is built: no test, no benchmark.
install: deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik zorvik-cli zorvik-cli-archive zorvik_help zorvik_icons
	cmake --install $(BUILD)

# The Debian source and binary packages, built as Debian builds them
# (debian/), into build-deb/. dpkg-buildpackage writes beside the source
# folder; lintian checks both packages and fails the target on an error.
deb:
	@sh scripts/deps.sh core gui test meta deb
	@sh scripts/build-deb.sh $(JOBS)

clean:
	rm -rf build build-test build-asan build-release build-bench build-fuzz build-deb
