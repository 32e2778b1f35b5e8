# Quorvel: `make run` builds and starts the app, `make test` builds and runs every test.
# Both first install whatever Debian packages are missing.

BUILD_DIR    ?= build
SAN_DIR      ?= build-clang
FUZZ_SECONDS ?= 60
BUILD_TYPE   ?= RelWithDebInfo
# Warnings stop the build in continuous integration (.ci/run passes WERROR=ON); left unset,
# a build directory keeps what it was configured with.
WERROR       ?=
WERROR_FLAG   = $(if $(WERROR),-DQUORVEL_WERROR=$(WERROR))
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
# `make install PREFIX=~/.local` installs for one user, without root.
PREFIX       ?= /usr/local

# DXF files are written with dxflib; single-stroke labels use the Hershey fonts, read with
# libhersheyfont. Scans given as PDF pages are drawn with poppler's Qt binding.
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libbenchmark-dev zlib1g-dev \
            libdeflate-dev libdxflib-dev lld libhersheyfont-dev hershey-fonts-data libpoppler-qt6-dev \
            fonts-dejavu-core fonts-liberation
# The tests read printed and exported PDF pages back with poppler's pdftocairo. The URW fonts
# are on most desktops (Ghostscript brings them); fontconfig answers some missing families with
# their dingbat font, which the label-font tests need to see.
# The desktop-file tests validate the desktop entry and the metainfo, and build the MIME and
# application databases from an installed copy.
# DXF files are read back with ezdxf, and printed to PDF by LibreCAD.
TEST_PACKAGES := poppler-utils fonts-urw-base35 desktop-file-utils appstream shared-mime-info \
                 python3-ezdxf librecad
# The format check.
FORMAT_PACKAGES := clang-format


.PHONY: all deps test-deps fuzz-deps format-deps configure build run install test sanitize-configure \
        test-sanitize fuzz \
        bench format format-check clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

test-deps:
	@sh tools/install-deps.sh $(TEST_PACKAGES)

# Configures every time (quick on a configured tree), so that a WERROR given takes effect.
configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WERROR_FLAG)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/quorvel

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

test: build test-deps
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests built by clang with AddressSanitizer and UndefinedBehaviorSanitizer, in the
# tree that also builds the fuzzer, so the libraries are compiled once for both. -O1 keeps the
# checks and asserts and runs the tests several times faster than -O0.
sanitize-configure: deps test-deps fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQUORVEL_SANITIZE=ON -DQUORVEL_FUZZ=ON \
	    -DQUORVEL_BUILD_BENCH=OFF $(WERROR_FLAG)

test-sanitize: sanitize-configure
	cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz-deps:
	@sh tools/install-deps.sh clang libclang-rt-dev

# The project-file reader under libFuzzer and ASan, seeded with real project files and with
# seeds that use the newer parameters.
fuzz: sanitize-configure
	cmake --build $(SAN_DIR) -j $(JOBS) --target projectFileFuzzer
	rm -rf $(SAN_DIR)/corpus && mkdir -p $(SAN_DIR)/corpus
	cp tests/fixtures/projects/*.kvorn tests/fuzz/seeds/*.kvorn $(SAN_DIR)/corpus/
	$(SAN_DIR)/bin/projectFileFuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -print_final_stats=1 \
	    -artifact_prefix=$(SAN_DIR)/ $(SAN_DIR)/corpus

# In-process measurements with their ratios, then whole processes compared.
bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/quorvel-bench
	@dir=$$(mktemp -d) && $(BUILD_DIR)/bin/quorvel-process-bench $(BUILD_DIR)/bin $$dir 15; \
	    status=$$?; rm -rf $$dir; exit $$status

format-deps:
	@sh tools/install-deps.sh $(FORMAT_PACKAGES)

SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')

# Rewrites every source file in the style .clang-format describes.
format: format-deps
	clang-format -i $(SOURCES)

# Fails, naming the places, when a source file is not in that style.
format-check: format-deps
	@clang-format --dry-run -Werror $(SOURCES) && echo "Every source file is formatted."


clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
