#!/usr/bin/env bash
# Protects the run command's first start: scripts/run.sh builds only what it
# runs and installs the files the program reads from the user's
# configuration folder. With stand-ins for cmake, the package installer and
# the program in a copy of the scripts, the script configures once and
# builds once, naming the target tq_run and nothing else, with JOBS parallel
# jobs, and copies what the build left in bin/Config/ into the
# configuration folder below the Documents folder (~/Documents, or the one
# the user-dirs file names), replacing an older copy. In the real build
# folder that target's commands build the program, its tool, the
# simulators and the configuration-folder files, and no test, benchmark or
# fuzz program.
#   RunScriptBuildTest.sh <scripts/run.sh> <build folder> <ninja>
set -u
script=${1:?usage: $0 <run.sh> <build folder> <ninja>}
build=${2:?}
ninja=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- what the script asks cmake for -----------------------------------------
mkdir -p "$work/tree/scripts" "$work/path" "$work/home" "$work/tree/build/bin"
cp "$script" "$work/tree/scripts/run.sh"
cat >"$work/tree/scripts/install-deps.sh" <<'INSTALL'
echo installed >>"$FAKE_NOTES/install"
INSTALL
cat >"$work/path/cmake" <<'CMAKE'
#!/usr/bin/env bash
printf '%s\n' "$*" >>"$FAKE_NOTES/cmake"
CMAKE
cat >"$work/tree/build/bin/VelmoraTQ" <<'PROGRAM'
#!/usr/bin/env bash
echo "$*" >"$FAKE_NOTES/program"
PROGRAM
chmod +x "$work/path/cmake" "$work/tree/build/bin/VelmoraTQ"
made="$work/tree/build/bin/Config"
mkdir -p "$made"
printf 'new build\n' >"$made/versioninfo.xml"
printf 'manual\n' >"$made/Velmora TQ用户手册V1.2.pdf"
# An older copy, replaced.
config="$work/home/Documents/Halvane/VelmoraTQ/Config"
mkdir -p "$config"
printf 'old build\n' >"$config/versioninfo.xml"

start() {
  rm -rf "$work/notes"
  mkdir -p "$work/notes"
  FAKE_NOTES="$work/notes" PATH="$work/path:$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    JOBS=3 bash "$work/tree/scripts/run.sh" >"$work/out" 2>&1 </dev/null
  status=$?
  [ "$status" = 0 ] || fail "run.sh ended with $status: $(cat "$work/out")"
}

# The configuration folder's files: each the build's copy.
installed() {
  local folder=$1 name
  for name in versioninfo.xml "Velmora TQ用户手册V1.2.pdf"; do
    cmp -s "$made/$name" "$folder/$name" || fail "$name not installed into $folder"
  done
}

mkdir -p "$work/home/.config"
printf '# user dirs\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Papers/"\n' \
  >"$work/home/.config/user-dirs.dirs"
start
installed "$work/home/Papers/Halvane/VelmoraTQ/Config"
rm "$work/home/.config/user-dirs.dirs"
start
installed "$config"
[ -s "$work/notes/install" ] || fail "the packages were not installed"
[ "$(cat "$work/notes/program" 2>/dev/null)" = "--adapter velmora-cards-cards" ] || fail "the program was not started"
builds=$(grep -c -- '--build' "$work/notes/cmake" 2>/dev/null)
[ "$builds" = 1 ] || fail "$builds build calls: $(cat "$work/notes/cmake" 2>/dev/null)"
line=$(grep -- '--build' "$work/notes/cmake" 2>/dev/null)
# The targets named: every word after --target up to the next option.
targets=$(printf '%s\n' "$line" | awk '{for (i = 1; i <= NF; i++) {
  if ($i == "--target" || $i == "-t") {for (j = i + 1; j <= NF && substr($j, 1, 1) != "-"; j++) print $j}}}')
[ "$targets" = tq_run ] || fail "build targets '$targets' in: $line"
case " $line " in
  *" -j 3 "*) ;;
  *) fail "not -j 3 from JOBS: $line" ;;
esac

# --- what the target builds -------------------------------------------------
commands=$("$ninja" -C "$build" -t commands tq_run 2>&1)
[ $? = 0 ] || fail "ninja -t commands tq_run: $commands"
# The programs and libraries linked: each command's "-o <output>".
outputs=$(printf '%s\n' "$commands" | grep -o -e ' -o [^ ]*' | sed 's/^ -o //' | sort -u)
for wanted in bin/VelmoraTQ bin/RcvParamSet/RcvParamKeeper bin/Simulator/velmora_cardsim \
  bin/Simulator/velmora_sim bin/libTQHVNDevice.so; do
  printf '%s\n' "$outputs" | grep -qx -e "$wanted" || fail "tq_run does not build $wanted"
done
for wanted in versioninfo.xml ThirdPartyLicense.txt "Velmora TQ User Manual V1.2.pdf"; do
  printf '%s\n' "$commands" | grep -qF -e "$wanted" || fail "tq_run does not make $wanted"
done
unwanted=$(printf '%s\n' "$outputs" | grep -E '(^|/)(test_|bench_|fuzz_)[^/]*$')
[ -z "$unwanted" ] || fail "tq_run builds test or benchmark programs: $(echo $unwanted)"
compiled=$(printf '%s\n' "$commands" | grep -cE ' -c [^ ]*/(tests|bench)/')
[ "$compiled" = 0 ] || fail "tq_run compiles $compiled files of tests/ or bench/"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "run.sh build step: all checks passed"
