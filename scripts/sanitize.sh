#!/usr/bin/env bash
# Builds the two sanitizer variants, each in a build folder of its own, and
# runs the whole test suite under each:
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer (-DTQ_SANITIZE=ON), build-asan/
#   tsan  ThreadSanitizer (-DTQ_TSAN=ON), build-tsan/
# Every report is fatal: the test that provoked it fails. Reports from outside
# libraries only (Qt, fontconfig, X and GL drivers; never our own frames) are
# filtered by the suppression files
#   cmake/sanitizers/lsan.supp   leaks, in the asan variant
#   cmake/sanitizers/tsan.supp   races, in the tsan variant
# which the build gives every test through its environment (see
# cmake/CompilerSettings.cmake).
#
# Usage: scripts/sanitize.sh [asan|tsan]...   (both when none is named)
# Environment: JOBS (parallel compile and test jobs, default nproc),
#              BUILD_PREFIX (folder prefix, default build-).
# Prints one summary line per variant; the exit status is non-zero when any
# variant failed to build or had a failing test.
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
BUILD_PREFIX=${BUILD_PREFIX:-build-}

variants=("$@")
[ ${#variants[@]} -eq 0 ] && variants=(asan tsan)

for supp in cmake/sanitizers/lsan.supp cmake/sanitizers/tsan.supp; do
  if [ ! -f "$supp" ]; then
    echo "sanitize: missing suppression file $supp" >&2
    exit 2
  fi
done

bash scripts/install-deps.sh || exit $?

# The build gives each test these options through its environment; exported
# here too, so that a test added without the build's helpers is covered.
supp_dir="$(pwd)/cmake/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$supp_dir/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp_dir/tsan.supp:print_suppressions=0"

summary=()
status=0
for variant in "${variants[@]}"; do
  case "$variant" in
    asan) option=-DTQ_SANITIZE=ON ;;
    tsan) option=-DTQ_TSAN=ON ;;
    *) echo "sanitize: unknown variant '$variant' (asan or tsan)" >&2; exit 2 ;;
  esac
  dir="${BUILD_PREFIX}${variant}"
  log="$dir/sanitize-test.log"
  t0=$(date +%s)
  if ! cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQ_BUILD_BENCH=ON "$option" >/dev/null \
     || ! cmake --build "$dir" -j "$JOBS"; then
    summary+=("$variant: BUILD FAILED after $(( $(date +%s) - t0 )) s")
    status=1
    continue
  fi
  t1=$(date +%s)
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 600 >"$log" 2>&1
  rc=$?
  t2=$(date +%s)
  # ctest's own summary: "100% tests passed, 0 tests failed out of 612".
  result=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)
  # Each report ends with one summary line; a report fails its test, so its
  # output is in the log.
  reports=$(grep -cE 'SUMMARY: (Address|Leak|Thread|UndefinedBehavior)Sanitizer' "$log")
  if [ $rc -ne 0 ]; then
    status=1
    grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)' "$log" | sed 's/^/    /' >&2
  fi
  summary+=("$variant: ${result:-no test result} - $reports sanitizer reports - build $((t1 - t0)) s, tests $((t2 - t1)) s (log: $log)")
done

for line in "${summary[@]}"; do
  echo "$line"
done
exit $status
