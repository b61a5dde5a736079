# Front door of the project: every target installs what it is missing first.
#   make demo      R calling Tarnwick::fibonacci
#   make test      every test (R and native), closing with CTest's summary
#   make check     R CMD check --as-cran on the built tarball
#   make valgrind | gctorture | sanitize   memory and protection checks
#   make bench     speed as ratios against peers
#   make windows   cross-built Tarnwick.dll, its checks and a wine smoke test

BUILD   := build
R_LIB   := $(abspath $(BUILD)/lib)
PKG_SO  := $(R_LIB)/Tarnwick/libs/Tarnwick.so
PKG_SRC := DESCRIPTION NAMESPACE $(wildcard R/*.R man/*.Rd src/*.cpp src/*.h src/Makevars inst/include/*.h)
DEPS    := tools/install-deps.sh
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

export R_LIBS := $(R_LIB)

.PHONY: demo install test check valgrind gctorture sanitize bench windows platforms clean

demo: install
	Rscript tools/demo.R

install: $(PKG_SO)

$(PKG_SO): $(PKG_SRC)
	$(DEPS) r
	tools/install-package.sh $(R_LIB) $(BUILD)/pkg
	touch $@

test: install
	$(DEPS) test
	cmake -S tests -B $(BUILD)/tests -DR_LIBRARY_DIR=$(R_LIB) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/tests -j $(JOBS)
	cd $(BUILD)/tests && ctest --output-on-failure -j $(JOBS)

check:
	$(DEPS) r test check
	rm -rf $(BUILD)/check && mkdir -p $(BUILD)/check
	cd $(BUILD)/check && R CMD build --no-manual $(CURDIR)
	# These checks would ask the network, which this machine does not reach;
	# --as-cran turns the timestamp check back on, so its clock stays local.
	cd $(BUILD)/check && _R_CHECK_CRAN_INCOMING_=false _R_CHECK_FUTURE_FILE_TIMESTAMPS_=FALSE \
	    _R_CHECK_SYSTEM_CLOCK_=FALSE R CMD check --as-cran --no-manual Tarnwick_*.tar.gz
	tools/check-notes.sh $(BUILD)/check/Tarnwick.Rcheck/00check.log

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
	Rscript bench/bench.R

windows:
	$(DEPS) r windows
	tools/windows/build.sh

platforms:
	tools/platforms/run.sh

clean:
	rm -rf $(BUILD)
