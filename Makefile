# Tavrel: the two set-up commands are `make run` and `make test`.
# Both install what is missing (Debian packages), configure and build first.

BUILD      ?= build
ASAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
BUILD_TYPE ?= RelWithDebInfo
WERROR     ?= OFF
JOBS       ?= $(shell nproc)

# Everything the build, the tests and `make run` need from Debian.
PACKAGES := g++ cmake ninja-build pkg-config ccache \
	qt6-base-dev qt6-pdf-dev libgl-dev qt6-translations-l10n \
	nlohmann-json3-dev libcli11-dev libfmt-dev libeigen3-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-liberation2 fonts-dejavu-core \
	clang libclang-rt-14-dev \
	xvfb xauth \
	help2man librsvg2-bin gzip man-db desktop-file-utils appstream shared-mime-info \
	dpkg-dev file jq imagemagick \
	poppler-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test test-sanitize fuzz bench install package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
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

# Installs into PREFIX (DESTDIR is honoured): bin/, the program folder share/tavrel, the desktop
# entry, icons, file types, metadata and manual pages.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/tavrel_<version>_<arch>.deb; `apt install ./$(BUILD)/tavrel_*.deb`.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
