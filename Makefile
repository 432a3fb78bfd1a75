# Developer entry points. `make run` and `make test` install whatever is
# missing (scripts/install-deps.sh), configure, build and run.

SHELL := /bin/bash
.SHELLFLAGS := -eu -o pipefail -c

# Every build directory uses the same compiler.
QUORVANE_CXX ?= g++

# CI builds treat warnings as errors.
WERROR := $(if $(CI),ON,OFF)

BUILD_DIR := build
RELEASE_DIR := build-release
ASAN_DIR := build-asan
FUZZ_DIR := build-fuzz

# Where `make install` puts the programs (PREFIX/bin, PREFIX/share ...); DESTDIR=DIR
# stages the install below DIR.
PREFIX ?= /usr/local

# Seconds `make fuzz` runs the project reader's fuzzer.
FUZZ_SECONDS ?= 60

CTEST_FLAGS := --output-on-failure --parallel $(shell nproc 2>/dev/null || echo 2)

.DEFAULT_GOAL := build
.PHONY: deps build release release-all install package run test test-asan asan-pass bench fuzz format format-check clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -G Ninja -S . -B $(BUILD_DIR) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=$(QUORVANE_CXX) \
	    -DQUORVANE_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR)

# The Release configuration of the two programs (warnings are errors when `CI` is set).
release: deps
	cmake -G Ninja -S . -B $(RELEASE_DIR) \
	    -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_CXX_COMPILER=$(QUORVANE_CXX) \
	    -DQUORVANE_WERROR=$(WERROR) \
	    -DQUORVANE_BUILD_TESTS=OFF \
	    -DQUORVANE_BUILD_BENCH=OFF
	cmake --build $(RELEASE_DIR) --target quorvane quorvane-cli

# The release build with what it installs beside the programs: icons, manual pages ...
release-all: release
	cmake --build $(RELEASE_DIR)

install: release-all
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# The Debian package of the release build, in build-release/ (quorvane_VERSION_ARCH.deb).
package: release-all
	cd $(RELEASE_DIR) && cpack -G DEB
	@ls -1 $(RELEASE_DIR)/quorvane_*.deb

run: release
	./$(RELEASE_DIR)/app/quorvane

# Runs both passes even when the first fails, and fails if either did.
test: build
	status=0; \
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) $(CTEST_FLAGS) || status=1; \
	$(MAKE) --no-print-directory asan-pass || status=1; \
	exit $$status

test-asan: deps
	$(MAKE) --no-print-directory asan-pass

# Sanitizer pass (AddressSanitizer + UndefinedBehaviorSanitizer), without
# installing dependencies; use `make test-asan` or `make test`.
asan-pass:
	cmake -G Ninja -S . -B $(ASAN_DIR) \
	    -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_COMPILER=$(QUORVANE_CXX) \
	    -DQUORVANE_SANITIZE=ON \
	    -DQUORVANE_BUILD_BENCH=OFF
	cmake --build $(ASAN_DIR)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(ASAN_DIR) $(CTEST_FLAGS)

bench: build
	status=0; found=0; \
	while IFS= read -r -d '' b; do \
	    found=1; \
	    echo "== $$b"; \
	    "$$b" || status=1; \
	done < <(find $(BUILD_DIR)/bench -type f -name 'bench_*' -perm -u+x -print0 | sort -z); \
	if [ $$found -eq 0 ]; then echo "no bench_* executables under $(BUILD_DIR)/bench" >&2; exit 1; fi; \
	exit $$status

# Fuzzes the project file reader (clang, libFuzzer, ASan + UBSan) for FUZZ_SECONDS on a
# working corpus seeded from tests/data/fuzz-corpus; crash inputs land in $(FUZZ_DIR)/.
fuzz: deps
	cmake -G Ninja -S . -B $(FUZZ_DIR) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ \
	    -DQUORVANE_FUZZ=ON \
	    -DQUORVANE_BUILD_TESTS=OFF \
	    -DQUORVANE_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) --target fuzz_project_reader
	mkdir -p $(FUZZ_DIR)/corpus/project_reader
	cp tests/data/fuzz-corpus/* $(FUZZ_DIR)/corpus/project_reader/
	./$(FUZZ_DIR)/fuzz/fuzz_project_reader \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
	    -artifact_prefix=$(FUZZ_DIR)/ \
	    $(FUZZ_DIR)/corpus/project_reader

format: deps
	git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format -i

# Fails when a tracked .h / .cpp file is not formatted as `make format` would leave it.
format-check: deps
	git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(ASAN_DIR) $(FUZZ_DIR)
