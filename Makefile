# Set-up commands of quarl. `make run` builds in Release and runs the bundled example;
# `make test` builds and runs every test. Both install the build tools they need on a
# fresh Debian machine.
BUILD_DIR ?= build
JOBS ?= 2
EXAMPLE ?= examples/four_pile_clay.inp
EXAMPLE_OUT ?= $(BUILD_DIR)/example-output
# The Debian interpreter: it has the Debian pandas and matplotlib that the Python reader,
# the plots and their tests use (a python3 earlier on PATH may not).
PYTHON ?= /usr/bin/python3

.PHONY: all deps build run test bench sanitize clean

all: build

deps:
	@command -v cmake >/dev/null && command -v g++ >/dev/null \
	  && [ -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake -o -f /usr/lib/cmake/GTest/GTestConfig.cmake -o -f /usr/lib/x86_64-linux-gnu/cmake/GTest/GTestTargets.cmake ] \
	  && [ -d /usr/lib/x86_64-linux-gnu/cmake/benchmark ] \
	  && [ -f /usr/include/nlohmann/json.hpp ] \
	  && $(PYTHON) -c 'import pandas, matplotlib, pytest, jsonschema' 2>/dev/null \
	  || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev \
	       nlohmann-json3-dev python3 python3-pandas python3-matplotlib python3-pytest python3-jsonschema >/dev/null; }

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQUARL_PYTHON_EXECUTABLE=$(PYTHON)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@mkdir -p $(EXAMPLE_OUT)
	./$(BUILD_DIR)/quarl run $(EXAMPLE) --out $(EXAMPLE_OUT); status=$$?; \
	  echo "Reports of $(EXAMPLE) are in $(EXAMPLE_OUT)/"; [ $$status -eq 0 ] || exit $$status; \
	  QUARL_PYTHON=$(PYTHON) ./$(BUILD_DIR)/quarl plot $(EXAMPLE_OUT)/$(basename $(notdir $(EXAMPLE))).json --out $(EXAMPLE_OUT)/plots >/dev/null \
	  && echo "Plots of $(EXAMPLE) are in $(EXAMPLE_OUT)/plots/"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD_DIR)/quarl_bench

sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUARL_SANITIZE=ON -DQUARL_BUILD_BENCH=OFF -DQUARL_PYTHON_EXECUTABLE=$(PYTHON)
	cmake --build build-sanitize -j$(JOBS)
	cd build-sanitize && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize
