#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

t0=$(date +%s)
bash scripts/install-deps.sh
t1=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
t2=$(date +%s)
set +e
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300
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
echo "install: $((t1 - t0)) s, build: $((t2 - t1)) s, tests: $((t3 - t2)) s"
exit $rc
