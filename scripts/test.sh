#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   JOBS       cores to use (default: all the cores this shell may run on):
#              the build's parallel jobs, and the cores the tests that
#              compute share
#   TEST_JOBS  tests run side by side (default: twelve per core, at most 32)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Most tests wait (on simulators, on the program's windows, on a card's
# answer) far more than they compute, so several run on each core; the few
# that compute each take as many of ctest's TEST_JOBS slots as one core's
# share (cmake/TQTest.cmake, tq_test_computes: TQ_SLOTS_PER_CORE), so no
# more of them run at once than there are JOBS. On 2 cores, sixteen side by
# side left the cores two thirds idle through the long tests; beyond some 30
# the longest tests set the time anyway.
TEST_JOBS=${TEST_JOBS:-$((JOBS * 12 < 32 ? JOBS * 12 : 32))}

t0=$(date +%s)
bash scripts/install-deps.sh
t1=$(date +%s)
SLOTS_PER_CORE=$((TEST_JOBS / JOBS > 0 ? TEST_JOBS / JOBS : 1))
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_SLOTS_PER_CORE="$SLOTS_PER_CORE" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
t2=$(date +%s)
set +e
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$TEST_JOBS" --timeout 300
rc=$?
set -e
t3=$(date +%s)
if [ $rc -ne 0 ] && [ -f "$BUILD_DIR/Testing/Temporary/LastTest.log" ]; then
  # The failing cases and their messages again, last, where a short tail of
  # the output still shows them.
  echo "--- failing cases ---"
  awk '/: Failure$/ {n = 8} n > 0 {print; n--; next} /^\[  FAILED  \]/ {print}' \
    "$BUILD_DIR/Testing/Temporary/LastTest.log" | tail -n 60
fi
echo "install: $((t1 - t0)) s, build: $((t2 - t1)) s, tests: $((t3 - t2)) s ($TEST_JOBS side by side, $JOBS cores)"
exit $rc
