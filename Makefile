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

bench: build
	bench/run-bench $(BUILD_DIR) $(word 2,$(MAKECMDGOALS))

clean:
	rm -rf $(BUILD_DIR)
