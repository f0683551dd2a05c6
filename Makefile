# Tavrel: the two set-up commands are `make run` and `make test`.
# Both install what is missing (Debian packages), configure and build first.

BUILD      ?= build
PACKAGE_BUILD ?= build-package
ASAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
BUILD_TYPE ?= RelWithDebInfo
WERROR     ?= OFF
JOBS       ?= $(shell nproc)

# What building and packaging need from Debian, and what the tests, the benchmarks and the
# package checks need besides.
BUILD_PACKAGES := g++ cmake ninja-build pkg-config ccache \
	qt6-base-dev qt6-pdf-dev libgl-dev qt6-translations-l10n \
	nlohmann-json3-dev libcli11-dev libfmt-dev libeigen3-dev libxlsxwriter-dev \
	help2man librsvg2-bin gzip dpkg-dev file
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-liberation2 fonts-dejavu-core \
	clang libclang-rt-14-dev \
	xvfb xauth \
	man-db desktop-file-utils appstream shared-mime-info \
	jq imagemagick python3-openpyxl \
	poppler-utils lintian
PACKAGES := $(BUILD_PACKAGES) $(TEST_PACKAGES)

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-build install-packages configure build run test test-sanitize fuzz bench install package clean

all: build

deps:
	@$(MAKE) --no-print-directory install-packages WANTED="$(PACKAGES)"

deps-build:
	@$(MAKE) --no-print-directory install-packages WANTED="$(BUILD_PACKAGES)"

install-packages:
	@missing=$$(for p in $(WANTED); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTAVREL_WERROR=$(WERROR)

configure: deps $(BUILD)/build.ninja
	@cmake -S . -B $(BUILD) -DTAVREL_WERROR=$(WERROR) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Starts the application on the shipped sample database. Without a display it says so
# and shows what tavrel-cli can do instead.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display found (DISPLAY is not set): the window cannot open here. Try the command-line tool instead: $(BUILD)/bin/tavrel-cli --help"; \
	else \
		$(BUILD)/bin/tavrel; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The plain C++ layers and their tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_WITH_QT=OFF \
		-DTAVREL_BENCH=OFF -DTAVREL_SANITIZE=ON -DTAVREL_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Every file reader under libFuzzer for FUZZ_SECONDS each (clang, AddressSanitizer, UBSan).
FUZZ_SECONDS ?= 20
fuzz: deps
	JOBS=$(JOBS) bash fuzz/run.sh $(FUZZ_SECONDS)

bench: build
	$(BUILD)/bin/tavrel-bench
	@if [ -x $(BUILD)/bin/tavrel ]; then \
	  u=$$(mktemp -d); \
	  for i in 1 2 3; do TAVREL_USER_DIR=$$u TAVREL_DOCUMENTS=$$u QT_QPA_PLATFORM=offscreen $(BUILD)/bin/tavrel --startup-time 2>/dev/null; done; \
	  rm -rf $$u; \
	fi

# Installs into PREFIX (DESTDIR is honoured): bin/ (stripped), the program folder share/tavrel,
# the desktop entry, icons, file types, metadata, manual pages, copyright and changelog.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, $(PACKAGE_BUILD)/tavrel_<version>_<arch>.deb; `apt install ./$(PACKAGE_BUILD)/tavrel_*.deb`.
# A build tree of its own with the hardening flags, and without the tests and the benchmarks:
# it builds only what it ships and needs neither GoogleTest nor Google Benchmark. When lintian
# is installed, the package is checked with it.
package: deps-build
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_TESTS=OFF \
		-DTAVREL_BENCH=OFF -DTAVREL_HARDEN=ON -DTAVREL_WERROR=$(WERROR)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack --config CPackConfig.cmake
	@if command -v lintian >/dev/null; then bash tests/install/lintian.sh $(PACKAGE_BUILD)/tavrel_*.deb --hardened; \
	else echo "lintian is not installed: the package was not checked"; fi

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
