# The two set-up commands of the README, and the pieces they are made of.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test deps build asan tsan dev bench clean web test-web tidy

run: build
	$(BUILD)/src/acre $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	scripts/install-deps

build: deps
	cmake --preset $(PRESET) -DCMAKE_CXX_COMPILER_LAUNCHER=$(shell command -v ccache)
	cmake --build $(BUILD) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

tsan:
	$(MAKE) test PRESET=tsan

dev:
	$(MAKE) test PRESET=dev

# clang-tidy's bug-prone and performance checks (.clang-tidy) over every source the build
# compiles; a finding fails it. The build comes first for its generated headers.
tidy: build
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(src|tests|tools|bench)/'

# The browser page in build/web/ (README: "Play in a browser").
web:
	JOBS=$(JOBS) scripts/build-web

# The page played in headless Chromium at a phone's viewport; prints the budgets.
test-web:
	JOBS=$(JOBS) scripts/test-web

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf build
