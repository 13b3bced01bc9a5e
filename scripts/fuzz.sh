#!/usr/bin/env bash
# Coverage-guided fuzzing of the parsers with libFuzzer.
#
# Builds the libFuzzer program of every fuzz target (each folder of
# tests/fuzz/ is one) with clang in build-fuzz/ (-DTQ_FUZZ=ON: the fuzz
# programs link the fuzzer, every library carries its coverage counters,
# AddressSanitizer and UBSan everywhere), then runs each target for N seconds,
# seeded with a fresh copy of its corpus, several targets at once. Prints per
# target the executions, the coverage libFuzzer reached (covered edges "cov"
# and features "ft") and any finding with its reproducer.
#
# Usage: scripts/fuzz.sh [--seconds N] [--jobs N] [TARGET...]
#   --seconds N  time per target (default 60)
#   --jobs N     targets run at once (default half the cores; at most the cores)
#   TARGET       folder names of tests/fuzz/ (default all)
# Environment: BUILD_JOBS (parallel compile jobs, default nproc),
#              FUZZ_FLAGS (more libFuzzer options for every run, e.g.
#              "-max_len=16384").
#
# Each run keeps its files in build-fuzz/runs/<target>/: the grown corpus
# (corpus/), the reproducers (findings/crash-*, leak-*, timeout-*, oom-*) and
# the end of the run's log (fuzz.log); its HOME and temporary folder are on
# /dev/shm (removed after the run) when that is writable. A reproducer
# replays alone with
#   build-fuzz/bin/fuzz_<target> build-fuzz/runs/<target>/findings/crash-...
# Once the fault is mended, copy it into tests/fuzz/<target>/ under a name
# that says what it holds, so the replay under ctest keeps it.
# The summary is also written to build-fuzz/fuzz-summary.txt. The exit status
# is non-zero when a build failed or any target had a finding.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage()
{
  sed -n '/^# Usage:/,/^# Environment/p' "$0" | sed '$d;s/^# \{0,1\}//' >&2
  exit 2
}

cores=$(nproc)
seconds=60
jobs=$(( (cores + 1) / 2 ))
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
    --seconds=*) seconds=${1#*=}; shift ;;
    --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --jobs=*) jobs=${1#*=}; shift ;;
    -h|--help) usage ;;
    -*) echo "fuzz: unknown option '$1'" >&2; usage ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: --seconds and --jobs take a positive whole number" >&2
  exit 2
fi
[ "$jobs" -gt "$cores" ] && jobs=$cores

if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/*/; do
    targets+=("$(basename "$dir")")
  done
fi
for t in "${targets[@]}"; do
  if [ ! -d "tests/fuzz/$t" ]; then
    echo "fuzz: no fuzz target '$t' (no folder tests/fuzz/$t)" >&2
    exit 2
  fi
done

bash scripts/install-deps.sh fuzz || exit $?

build=build-fuzz
if ! CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DTQ_FUZZ=ON -DTQ_BUILD_BENCH=OFF >"$build.configure.log" 2>&1; then
  cat "$build.configure.log" >&2
  echo "fuzz: configuring $build failed" >&2
  exit 1
fi
rm -f "$build.configure.log"
programs=()
for t in "${targets[@]}"; do
  programs+=("fuzz_$t")
done
echo "fuzz: building ${#programs[@]} fuzz programs in $build/"
if ! cmake --build "$build" -j "${BUILD_JOBS:-$cores}" --target "${programs[@]}"; then
  echo "fuzz: build failed" >&2
  exit 1
fi

# As in the sanitizer build, a report ends the run, and leaks inside outside
# libraries only are filtered. Every run has a HOME and temporary folder of
# its own: the model and control libraries read and write files under HOME.
supp="$root/cmake/sanitizers/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
read -r -a extra <<<"${FUZZ_FLAGS:-}"

# The folders the libraries write under (HOME, TMPDIR) are on a memory file
# system where there is one: several targets make, fill and remove files and
# folders for every input, which on a disk costs most of their time.
scratch_root=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_root=$(mktemp -d /dev/shm/tqfuzz.XXXXXX) || scratch_root=
fi
cleanup_scratch()
{
  [ -n "$scratch_root" ] && rm -rf "$scratch_root"
}
trap cleanup_scratch EXIT

run_target()
{
  local t=$1
  local dir="$root/$build/runs/$t"
  local scratch="$dir"
  [ -n "$scratch_root" ] && scratch="$scratch_root/$t"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/findings" "$scratch/home" "$scratch/tmp"
  cp -R "tests/fuzz/$t/." "$dir/corpus/"
  # The outer time-out only guards against a run that hangs on its way out.
  # The libraries' own diagnostics can fill gigabytes in a long run: the log
  # keeps its last 32 MB, which end with the report and the final figures.
  (cd "$dir" && HOME="$scratch/home" TMPDIR="$scratch/tmp" \
     timeout -k 30 $((seconds + 300)) "$root/$build/bin/fuzz_$t" \
       -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
       -artifact_prefix="$dir/findings/" "${extra[@]}" corpus 2>&1 | tail -c 32000000 >fuzz.log
   exit "${PIPESTATUS[0]}")
  echo $? >"$dir/status"
  [ -n "$scratch_root" ] && rm -rf "$scratch"
}

echo "fuzz: ${#targets[@]} targets, $seconds s each, $jobs at once"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
wait

summary="$build/fuzz-summary.txt"
status=0
total=0
{
  printf '%-34s %12s %7s %8s %7s  %s\n' target executions cov ft corpus result
  for t in "${targets[@]}"; do
    dir="$build/runs/$t"
    log="$dir/fuzz.log"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    # The last status line holds the coverage reached: "#N ... cov: C ft: F corp: K/...".
    line=$(grep -E '^#[0-9]+.*cov: [0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
    corp=$(find "$dir/corpus" -type f | wc -l)
    found=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
              -o -name 'oom-*' \) | sort)
    rc=$(cat "$dir/status" 2>/dev/null || echo 1)
    if [ -n "$found" ] || [ "$rc" -ne 0 ]; then
      status=1
      what=$(grep -m 1 -E '^SUMMARY: |ERROR: libFuzzer|runtime error:' "$log")
      result="FINDING (exit $rc): ${what:-see $log}"
    else
      result=clean
    fi
    printf '%-34s %12s %7s %8s %7s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp" "$result"
    for f in $found; do
      printf '%-34s reproducer %s\n' "" "$f"
    done
    total=$((total + ${execs:-0}))
  done
  echo "total executions: $total over ${#targets[@]} targets, $seconds s each"
} >"$summary"
cat "$summary"
exit $status
