#!/usr/bin/env bash
# Where a build's compile time goes, read from the build folder's .ninja_log:
# the compile time summed over all units (object files and precompiled
# headers), the wall time of the last ninja run, the slowest units and the
# share of tests, libraries, tools, benchmarks and generated code (moc, rcc,
# protobuf). Only a clean build compiles every unit, and only one with ccache
# off (CCACHE_DISABLE=1) measures the compiler rather than cache look-ups:
#
#   rm -rf build-clean && cmake -S . -B build-clean -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   CCACHE_DISABLE=1 cmake --build build-clean -j3
#   scripts/build-stats.sh build-clean
#
# Summed unit times depend far less on the number of parallel jobs than the
# wall time does, but a loaded machine stretches both.
#
# Usage: scripts/build-stats.sh [BUILD_DIR] [TOP]   (build, 10)
set -euo pipefail
dir=${1:-build}
top=${2:-10}
log="$dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "build-stats: no $log (build the folder with Ninja first)" >&2
  exit 2
fi
if ! head -n 1 "$log" | grep -q '^# ninja log v[56]'; then
  echo "build-stats: $log is not a ninja log of version 5 or 6" >&2
  exit 2
fi

awk -v top="$top" '
  # Columns: start and end in ms since the ninja run began, mtime, output, hash.
  # An output built again later in the log replaces its earlier entry; a new
  # ninja run starts where the end times drop back.
  NR == 1 { run = 0; next }
  {
    start = $1; end = $2; out = $4
    if (end < lastEnd) { run++; runStart[run] = start; runEnd[run] = end }
    lastEnd = end
    if (!(run in runStart) || start < runStart[run]) runStart[run] = start
    if (end > runEnd[run]) runEnd[run] = end
    if (out !~ /\.(o|obj|gch|pch)$/) next
    ms[out] = end - start
  }
  function kind(o) {
    if (o ~ /_autogen\/|\/qrc_|\/moc_|\.pb\.cc\.o$/) return "generated"
    if (o ~ /^tests\//) return "tests"
    if (o ~ /^bench\//) return "benchmarks"
    if (o ~ /^tools\//) return "tools"
    if (o ~ /^(src|platform|resources)\//) return "libraries"
    return "other"
  }
  function secs(v) { return sprintf("%.1f", v / 1000) }
  END {
    n = 0; total = 0
    for (o in ms) { n++; total += ms[o]; byKind[kind(o)] += ms[o]; countKind[kind(o)]++ }
    if (n == 0) { print "build-stats: no compile units in the log"; exit 1 }
    printf "compile units: %d, compile time summed over units: %s s (%.1f min)\n", n, secs(total), total / 60000
    printf "wall time of the last ninja run: %s s\n", secs(runEnd[run] - runStart[run])
    print ""
    print "share by kind:"
    split("tests libraries generated tools benchmarks other", kinds, " ")
    for (i = 1; i <= 6; i++) {
      k = kinds[i]
      if (!(k in byKind)) continue
      printf "  %-11s %5d units %9s s %5.1f%%\n", k, countKind[k], secs(byKind[k]), 100 * byKind[k] / total
    }
    print ""
    printf "the %d slowest units:\n", top
    # A simple selection: the logs hold a few thousand units at most.
    for (i = 1; i <= top && i <= n; i++) {
      best = ""; bestMs = -1
      for (o in ms) if (!(o in shown) && ms[o] > bestMs) { best = o; bestMs = ms[o] }
      shown[best] = 1
      printf "  %7s s  %s\n", secs(bestMs), best
    }
  }
' "$log"
