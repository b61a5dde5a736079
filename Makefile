# Front door of the project: every target installs what it is missing first.
#   make demo      R calling Tarnwick::fibonacci
#   make test      every test (R and native), closing with CTest's summary
#   make check     R CMD check --as-cran on the built tarball
#   make valgrind | gctorture | sanitize   memory and protection checks
#   make bench     speed as ratios against peers, written to build/bench
#   make bench UPDATE=1   the same, and its figure copied to bench/
#   make windows   cross-built Tarnwick.dll, its checks and a wine smoke test
#   make platforms every CI target in Debian bookworm, trixie and sid roots,
#                  and test and check with clang++ here (as root)
#
# Paths with spaces work: make's own words (targets, prerequisites) are
# relative paths inside the checkout, and every path in a recipe is quoted.

BUILD   := build
# Absolute, for R and CMake, which run elsewhere; a string, never a make word.
R_LIB   := $(if $(filter /%,$(BUILD)),$(BUILD),$(CURDIR)/$(BUILD))/lib
PKG_SO  := $(BUILD)/lib/Tarnwick/libs/Tarnwick.so
PKG_SRC := DESCRIPTION NAMESPACE $(wildcard R/*.R man/*.Rd src/*.cpp src/*.h src/Makevars inst/include/*.h)
DEPS    := tools/install-deps.sh
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

export R_LIBS := $(R_LIB)

# Lines marked + get make's jobserver, so that the makes under them (R CMD
# INSTALL's, CMake's) share make -jN's slots; where this make runs without
# one, JOBS sets CMake's build its own.
cmake_jobs = $(if $(findstring jobserver,$(MAKEFLAGS)),,-j $(JOBS))

.PHONY: demo install test check valgrind gctorture sanitize bench windows platforms clean

demo: install
	Rscript tools/demo.R

install: $(PKG_SO)

$(PKG_SO): $(PKG_SRC)
	$(DEPS) r
	+tools/install-package.sh "$(R_LIB)" "$(BUILD)/pkg"
	touch "$@"

test: install
	$(DEPS) test
	cmake -S tests -B "$(BUILD)/tests" -DR_LIBRARY_DIR="$(R_LIB)" -DCMAKE_BUILD_TYPE=RelWithDebInfo
	+cmake --build "$(BUILD)/tests" $(cmake_jobs)
	cd "$(BUILD)/tests" && ctest --output-on-failure -j $(JOBS)

check:
	$(DEPS) r test check
	rm -rf "$(BUILD)/check" && mkdir -p "$(BUILD)/check"
	cd "$(BUILD)/check" && R CMD build --no-manual "$(CURDIR)"
	# These checks would ask the network, which this machine does not reach;
	# --as-cran turns the timestamp check back on, so its clock stays local.
	cd "$(BUILD)/check" && _R_CHECK_CRAN_INCOMING_=false _R_CHECK_FUTURE_FILE_TIMESTAMPS_=FALSE \
	    _R_CHECK_SYSTEM_CLOCK_=FALSE R CMD check --as-cran --no-manual Tarnwick_*.tar.gz
	tools/check-notes.sh "$(BUILD)/check/Tarnwick.Rcheck/00check.log"

valgrind: install
	$(DEPS) test
	tools/valgrind.sh

gctorture: install
	$(DEPS) test
	tools/gctorture.sh

sanitize:
	$(DEPS) r test
	tools/sanitize.sh

bench: install
	$(DEPS) test bench
	Rscript bench/bench.R $(if $(filter-out 0,$(UPDATE)),--update)

windows:
	$(DEPS) r windows
	tools/windows/build.sh

platforms:
	tools/platforms/run.sh

clean:
	rm -rf "$(BUILD)"
