#!/usr/bin/env bash
# Protects the files the build makes for the user's configuration folder
# (bin/Config/), which the About box and Help read once installed:
# - versioninfo.xml: root "info", entry "revision" the number of commits
#   of the checkout, entry/commit/date the checked-out commit's time in UTC
#   in the stored form 2023-03-14T07:05:09.000000Z (git's own answers are
#   the oracle; outside a checkout the number is 0);
# - ThirdPartyLicense.txt: names the outside libraries the program links
#   (a table of them, and every NEEDED entry of the program itself that is
#   not ours, read with readelf here) with their Debian packages, each
#   package's copyright file in full (or pointing to an identical one);
# - the user manuals under both names: PDFs whose text holds the title,
#   the build line and the README's operator sections; the tool makes the
#   same bytes again from the same input.
#   UserFilesTest.sh <build folder> <source folder> <manual tool>
set -u
build=${1:?usage: $0 <build folder> <source folder> <manual tool>}
source=${2:?}
tool=${3:?}
config="$build/bin/Config"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- versioninfo.xml --------------------------------------------------------
version="$config/versioninfo.xml"
if [ ! -f "$version" ]; then
  fail "no $version"
else
  if count=$(git -C "$source" rev-list --count HEAD 2>/dev/null); then
    seconds=$(git -C "$source" log -1 --format=%ct)
    expected_time="$(date -u -d "@$seconds" +%Y-%m-%dT%H:%M:%S).000000Z"
  else
    count=0
    expected_time=""
  fi
  tr -d '\n' <"$version" | grep -qE '^<\?xml[^>]*\?> *<info> *<entry [^>]*> *<commit> *<date>[^<]*</date> *</commit> *</entry> *</info> *$' ||
    fail "versioninfo.xml is not info/entry/commit/date: $(cat "$version")"
  revision=$(sed -n 's/.*<entry [^>]*revision="\([^"]*\)".*/\1/p' "$version")
  [ "$revision" = "$count" ] || fail "revision '$revision', expected $count"
  date_text=$(sed -n 's/.*<date>\(.*\)<\/date>.*/\1/p' "$version")
  printf '%s\n' "$date_text" | grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{6}Z$' ||
    fail "build time '$date_text' is not of the form 2023-03-14T07:05:09.000000Z"
  [ -z "$expected_time" ] || [ "$date_text" = "$expected_time" ] ||
    fail "build time '$date_text', expected the commit's $expected_time"
fi

# --- ThirdPartyLicense.txt --------------------------------------------------
licence="$config/ThirdPartyLicense.txt"
if [ ! -f "$licence" ]; then
  fail "no $licence"
else
  # Libraries the program is known to link (directly or through ours).
  for library in libQt5Core.so.5 libQt5Gui.so.5 libQt5Widgets.so.5 libQt5Network.so.5 libQt5Svg.so.5 \
    'libprotobuf.so.[0-9]*' 'libz.so.1' 'liblz4.so.1' 'libpcap.so.[0-9.]*' 'libtinyxml2.so.[0-9]*' \
    'libjsoncpp.so.[0-9]*' 'libavcodec.so.[0-9]*' 'libminizip.so.1' 'libstdc++.so.6' 'libc.so.6'; do
    grep -qE "^Libraries: (.*, )?${library//+/\\+}(,|$)" "$licence" || fail "the licence text does not name $library"
  done
  # Every outside library the program itself names.
  for needed in $(readelf -d --wide "$build/bin/VelmoraTQ" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [ -e "$build/bin/$needed" ] && continue
    grep -qE "^Libraries: (.*, )?${needed//+/\\+}(,|$)" "$licence" || fail "the licence text does not name $needed"
  done
  # Each package section: its header, then its copyright file as installed.
  packages=$(sed -n 's/^Package: //p' "$licence")
  [ -n "$packages" ] || fail "the licence text names no package"
  for package in $packages; do
    awk -v p="$package" '
      BEGIN { line = "="; while (length(line) < 80) line = line "=" }
      $0 == line { rule++; next }
      /^Package: / { inside = ($0 == "Package: " p); rule = 0; next }
      inside && rule == 1 && NF == 0 && !started { started = 1; next }
      inside && rule >= 1 && started { print }
    ' "$licence" >"$work/section"
    # The last section ends the file; the others end before two empty lines.
    sed -i -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/section"
    copyright="/usr/share/doc/$package/copyright"
    if grep -q '^The copyright file is the same as that of ' "$work/section"; then
      other=$(sed -n 's/^The copyright file is the same as that of \(.*\) above\.$/\1/p' "$work/section")
      cmp -s "$copyright" "/usr/share/doc/$other/copyright" || fail "$package: not the same copyright file as $other"
    elif [ -f "$copyright" ]; then
      sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$copyright" >"$work/expected"
      cmp -s "$work/section" "$work/expected" || fail "$package: the section is not its copyright file"
    fi
    grep -q "^Version: $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null)\$" "$licence" ||
      fail "$package: not its installed version"
  done
fi

# --- the user manuals -------------------------------------------------------
for name in "Velmora TQ User Manual V1.2.pdf" "Velmora TQ用户手册V1.2.pdf"; do
  manual="$config/$name"
  if [ ! -f "$manual" ]; then
    fail "no $manual"
    continue
  fi
  [ "$(head -c 5 "$manual")" = "%PDF-" ] || fail "$name is no PDF"
  pages=$(pdfinfo "$manual" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "${pages:-0}" -ge 3 ] || fail "$name has ${pages:-no} pages"
  pdftotext -layout "$manual" "$work/text" 2>/dev/null || fail "pdftotext cannot read $name"
  # Words as the PDF lays them out: lines joined, runs of blanks one space.
  tr '\n' ' ' <"$work/text" | tr -s ' \t' ' ' >"$work/words"
  case "$name" in
    *Manual*) title="Velmora TQ User Manual" ;;
    *) title="Velmora TQ 用户手册" ;;
  esac
  for text in "$title" "Version 1.2, build $revision of ${date_text:0:10}" \
    "Set-up on a fresh Debian 12 machine" "bash scripts/run.sh" "Starting a processor simulator by hand" \
    "Working with the program" "User manual"; do
    grep -qF -e "$text" "$work/words" || fail "$name does not hold \"$text\""
  done
  # Developers' sections stay out.
  for text in "Development notes" "Driving devices from another program"; do
    grep -qF -e "$text" "$work/words" && fail "$name holds \"$text\""
  done
done
# The same input makes the same bytes. In a sanitizer build the tool runs as
# the build runs it, with its leak and race reports off: it is no test.
manual_tool() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}report_bugs=0" QT_QPA_PLATFORM=offscreen "$tool" "$@"
}
manual_tool --readme "$source/README.md" --versioninfo "$version" --out "$work/a.pdf" \
  --title "Velmora TQ User Manual" --section "Set-up on a fresh Debian 12 machine" 2>"$work/err" ||
  fail "the manual tool failed: $(cat "$work/err")"
manual_tool --readme "$source/README.md" --versioninfo "$version" --out "$work/b.pdf" \
  --title "Velmora TQ User Manual" --section "Set-up on a fresh Debian 12 machine" 2>>"$work/err"
cmp -s "$work/a.pdf" "$work/b.pdf" || fail "two runs of the manual tool differ"
[ ! -s "$work/err" ] || fail "the manual tool wrote to standard error: $(cat "$work/err")"
# A heading the README does not hold fails the tool.
if manual_tool --readme "$source/README.md" --versioninfo "$version" --out "$work/c.pdf" \
  --title T --section "No such section" 2>/dev/null; then
  fail "the manual tool took a section the README does not hold"
fi
[ ! -e "$work/c.pdf" ] || fail "the manual tool wrote a PDF for a missing section"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "configuration-folder files: all checks passed"
