# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS := $(shell nproc)

.PHONY: run test build deps configure bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/vantorel

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# `make bench` runs on 10,000 files, `make bench 50000` on another number: the word after
# bench is its size, given an empty rule so that make does not take it for a goal.
ifeq (bench,$(firstword $(MAKECMDGOALS)))
BENCH_SIZE := $(word 2,$(MAKECMDGOALS))
ifneq ($(BENCH_SIZE),)
.PHONY: $(BENCH_SIZE)
$(BENCH_SIZE):
	@:
endif
endif

bench: build
	bench/run-bench $(BUILD_DIR) $(BENCH_SIZE)

clean:
	rm -rf $(BUILD_DIR)
