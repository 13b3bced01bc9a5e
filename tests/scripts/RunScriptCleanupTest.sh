#!/usr/bin/env bash
# Protects scripts/run.sh's way out: with a stand-in program and a stand-in
# card simulator in a build folder of its own (TQ_RUN_NO_BUILD=1), the
# script ends with 0 after a normal close and with the program's status
# otherwise, also when the simulator has already died; on Ctrl-C it ends
# with the program's interrupted status. Every way out stops a simulator
# still running and leaves no temporary file behind.
#   RunScriptCleanupTest.sh <scripts/run.sh>
set -u
script=${1:?usage: $0 <run.sh>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

# The stand-ins. The program: ends at once with $FAKE_PROGRAM_STATUS, or
# with "wait" notes that it runs and waits to be interrupted. The
# simulator: "dies" says a line and ends with 1 at once, "silent" ends with
# 1 without a word, "serves" reports its adapter and runs until stopped,
# noting its id and its stop.
mkdir -p "$work/build/bin/Simulator"
cat >"$work/build/bin/VelmoraTQ" <<'PROGRAM'
#!/usr/bin/env bash
echo "$*" >"$FAKE_NOTES/program-arguments"
if [ "$FAKE_PROGRAM_STATUS" = wait ]; then
  : >"$FAKE_NOTES/program-runs"
  exec sleep 30
fi
exit "$FAKE_PROGRAM_STATUS"
PROGRAM
cat >"$work/build/bin/Simulator/velmora_cardsim" <<'SIMULATOR'
#!/usr/bin/env bash
case "$FAKE_SIM_MODE" in
dies)
  echo "velmora_cardsim: cannot open the chain" >&2
  exit 1 ;;
silent)
  exit 1 ;;
serves)
  echo $$ >"$FAKE_NOTES/sim-pid"
  trap 'echo stopped >"$FAKE_NOTES/sim-stopped"; exit 0' TERM
  echo "velmora_cardsim: chain cards on adapter velmora-cards-cards" >&2
  while :; do sleep 0.05; done ;;
esac
SIMULATOR
chmod +x "$work/build/bin/VelmoraTQ" "$work/build/bin/Simulator/velmora_cardsim"

# One run: sim mode, program status (or "wait" and Ctrl-C), expected status.
run_case() {
  case_name=$1
  local sim_mode=$2 program=$3 expected=$4
  local notes="$work/notes-$case_name" tmp="$work/tmp-$case_name"
  mkdir -p "$notes" "$tmp"
  # A job of its own (job control on): its process group gets the Ctrl-C
  # and does not ignore it, as a run started from a terminal.
  set -m
  FAKE_NOTES=$notes FAKE_SIM_MODE=$sim_mode FAKE_PROGRAM_STATUS=$program TMPDIR=$tmp \
    TQ_RUN_NO_BUILD=1 BUILD_DIR="$work/build" bash "$script" >"$notes/out" 2>"$notes/err" &
  local pid=$!
  set +m
  if [ "$program" = wait ]; then
    for _ in $(seq 200); do
      [ -e "$notes/program-runs" ] && break
      sleep 0.05
    done
    [ -e "$notes/program-runs" ] || fail "the program did not start"
    kill -INT -- "-$pid" 2>/dev/null
  fi
  local status=0
  # Bounded: the script must end within 20 s.
  for _ in $(seq 400); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the script did not end"
    kill -KILL -- "-$pid" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  [ "$status" = "$expected" ] || fail "status $status, expected $expected; stderr: $(cat "$notes/err")"
  [ "$(cat "$notes/program-arguments" 2>/dev/null)" = "--adapter velmora-cards-cards" ] ||
    fail "program arguments: $(cat "$notes/program-arguments" 2>/dev/null)"
  local left
  left=$(ls -A "$tmp")
  [ -z "$left" ] || fail "temporary files left: $left"
  if [ "$sim_mode" = serves ]; then
    [ -e "$notes/sim-stopped" ] || fail "the simulator was not stopped"
    local sim_pid
    sim_pid=$(cat "$notes/sim-pid" 2>/dev/null)
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
      fail "the simulator still runs"
      kill -KILL "$sim_pid" 2>/dev/null
    fi
  fi
}

#        name                 simulator  program  status
run_case dead-sim-normal      dies       0        0
run_case dead-sim-failing     dies       3        3
run_case silent-sim-normal    silent     0        0
run_case serving-sim-normal   serves     0        0
run_case serving-sim-failing  serves     7        7
run_case serving-sim-ctrl-c   serves     wait     130
run_case dead-sim-ctrl-c      dies       wait     130

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "run.sh clean-up: all cases passed"
