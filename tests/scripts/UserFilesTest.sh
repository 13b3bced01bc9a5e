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
# - the user manuals under both names, the English one in English and the
#   Chinese one in Chinese: PDFs whose text holds the title, the build
#   line, the operator's sections (each on the page the contents give),
#   the calibration files' names and the program's folders, the program's
#   own words for its menus, columns, buttons and messages (the source
#   texts of the Chinese catalogue, and their translations), and none of
#   the builder's words; they are what the tool makes of docs/manual/, the
#   same bytes again from the same input; the tool refuses a text without
#   its title or with a reference to a section it does not hold.
#   UserFilesTest.sh <build folder> <source folder> <manual tool>
set -u
# Chinese characters are counted and matched as characters.
export LC_ALL=C.UTF-8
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
# Each manual is the operator's: its sections, the program's own words for
# menus, columns, buttons and messages (the catalogue's source texts in the
# English one, their translations in the Chinese one), and none of the
# builder's matter. Text is compared without blanks, as a PDF breaks lines
# anywhere (Chinese between any two characters, English after a "/").
catalogue="$source/translations/VelmoraTQ_zh_CN.ts"
solid() { tr -d ' \t\n\f'; }
# The translation of <source> in <context> of the Chinese catalogue.
translation() {
  awk -v ctx="$1" -v src="$2" '
    function plain(s) {
      gsub(/&apos;/, "\047", s); gsub(/&quot;/, "\"", s); gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    /<name>/ { n = $0; sub(/.*<name>/, "", n); sub(/<\/name>.*/, "", n); context = plain(n) }
    /<source>/ { s = $0; sub(/.*<source>/, "", s); sub(/<\/source>.*/, "", s); wanted = (context == ctx && plain(s) == src) }
    # A text that counts holds its one Chinese form in a numerusform.
    /<translation/ && wanted && !/<\/translation>/ { forms = 1; next }
    /<numerusform/ && forms { t = $0; sub(/.*<numerusform>/, "", t); sub(/<\/numerusform>.*/, "", t); print plain(t); exit }
    /<translation/ && wanted { t = $0; sub(/.*<translation[^>]*>/, "", t); sub(/<\/translation>.*/, "", t); print plain(t); exit }
  ' "$catalogue"
}
# The program's words the manuals must hold: <context>|<source text>.
program_words=(
  "CTQMenuBar|Send mode" "CTQMenuBar|Settings" "CTQMenuBar|Tools" "CTQMenuBar|Language" "CTQMenuBar|Help"
  "CTQMenuBar|Network interface mode" "CTQMenuBar|Processor mode" "CTQMenuBar|About" "CTQMenuBar|User manual"
  "CTQMenuBar|Cabinet library..." "CTQMenuBar|Show Fahrenheit(ºF)" "CTQMenuBar|Read/Write module S/N..."
  "CTQMenuBar|Read/Write module current gain..." "CTQMenuBar|Read/Write cabinet gamut data..."
  "CTQMenuBar|Read/Write brightness calibration data" "CTQMenuBar|Read/Write chroma calibration data"
  "CTQMenuBar|Read..." "CTQMenuBar|Write..." "CTQMenuBar|Configure cabinet parameters..."
  "CTQToolBar|Select processor" "CTQToolBar|Select network interface" "CTQToolBar|Detect" "CTQToolBar|(Unconnected)"
  "CReceiverListHeader|Port" "CReceiverListHeader|String position" "CReceiverListHeader|Type"
  "CReceiverListHeader|Firmware" "CReceiverListHeader|Error/Total packets" "CReceiverListHeader|Progress"
  "CReceiverListHeader|Failed module" "CReceiverListHeader|Temperature" "CReceiverListHeader|Humidity"
  "CReceiverListHeader|Voltage" "CReceiverListHeader|Reset" "CReceiverListView|Succeeded" "CReceiverListView|Failed"
  "CTQSidePanelView|Cabinet S/N" "CTQSidePanelView|Cabinet type" "CTQSidePanelView|Cabinet pack"
  "CTQSidePanelView|Configure cabinet parameters" "CTQSidePanelView|Update firmware" "CTQSidePanelView|Test pattern"
  "CTQSidePanelView|Calibration mode" "CTQSidePanelView|Brightness" "CTQSidePanelView|Identify"
  "CCabinetLibraryDialog|Manage packs" "CCabinetLibraryDialog|Source pack" "CCabinetLibraryDialog|Back"
  "CReadCaliDataDialog|Read" "CReadCaliDataDialog|Module" "CReadCaliDataDialog|Cabinet"
  "CWriteCaliDataDialog|High layer" "CWriteCaliDataDialog|Low layer" "CWriteCaliDataDialog|File location"
  "CWriteCaliDataDialog|Write to module" "CWriteCaliDataDialog|Write to cabinet" "CWriteCaliDataDialog|Browse"
  "CWriteCaliDataDialog|Clear" "CCaliDataListHeader|Calibration File"
  "CRWModuleUIDDialog|Auto-populate" "CRWModuleUIDDialog|View from front" "CRWModuleUIDDialog|View from back"
  "CRWModuleUIDDialog|Save" "CRWModuleCurrentGainDialog|Write same current gains to all modules"
  "CRWChromaDataTableWidget|Without calibration" "CRWChromaDataTableWidget|With calibration"
  # Messages, by their first line.
  "CVelmoraTQ|Cabinet firmware is updating." "CVelmoraTQ|Cabinet configuration is in progress."
  "CVelmoraTQ|An operation on the cabinets is still running." "CVelmoraTQ|The program closes when it has ended."
  "CTQToolBar|The card list now shows the cards of %1."
  "CTQSidePanelView|An unconnected cabinet exists."
  "CTQSidePanelView|Simultaneously upgrading different types of receiver cards is not supported."
  "CTQSidePanelView|High cable error rate. The firmware can't be updated, so please reset."
  "CTQSidePanelView|The firmware file is missing." "CTQSidePanelView|The firmware file %1 is missing." "CTQSidePanelView|Invalid firmware file."
  "CTQSidePanelView|Cabinet firmware has been updated successfully. Please power off and restart."
  "CTQSidePanelView|The cabinet parameters were not sent to the receiving cards."
  "CTQSidePanelView|%n receiving card(s) of %1 were not updated because they stopped answering."
  "CTQSidePanelView|%n receiving card(s) of %1 are not known to be configured: they stopped answering."
  "CTQSidePanelView|%n receiving card(s) of %1 were not configured." "CReceiverListView|Half-written"
  "CVelmoraTQ|Some cards answer too late: %n answer(s) came after the wait."
  "CVelmoraTQ|Some card answers could not be read: %n answer(s) were garbled."
  "CReceiverListView|Half-written: the card holds only part of what was sent. Configure it again to repair it."
  "CPackageTreeView|Failed to import the cabinet pack." "CPackageTreeView|Failed to export the cabinet pack."
  "CPackageTreeView|The cabinet pack was imported here, but the processor did not take it."
  "CPackageTreeView|The pack is damaged: a checksum does not match its contents."
  "CCaliDataListView|Not found" "CCaliDataListView|Double-layer calibration not supported"
  "CCaliDataListView|Fail" "CCaliFailureText|The serial number cannot be used as a file name."
  "CCaliFailureText|The receiving card does not answer." "CCaliFailureText|The processor does not answer."
  "CCaliFailureText|The network adapter of the receiving cards is gone or cannot be used."
  "CWriteCaliDataDialog|There are calibration data not written. Continue switching?"
  "CWriteCaliDataDialog|This will simultaneously write the calibration data in all tabs. Continue?"
  "CRWChromaDataDialog|Successfully wrote gamut data to cabinet." "CRWChromaDataDialog|Failed to write gamut data to cabinet."
  "CRWChromaDataDialog|Fail to import the file." "CRWChromaDataDialog|The file is not a gamut file."
  "CRWChromaDataDialog|A field of the gamut data is not a number." "CChromaMeasureDlg|Failed to connect a colorimeter."
  "CRWModuleUIDDialog|Successfully wrote module S/N." "CRWModuleUIDDialog|Failed to write module S/N."
  "CRWModuleCurrentGainDialog|Failed to write current gains to module."
  "CMainOperationProgressBar|Operation Failed" "CTQMenuBar|The file %1 does not exist."
)
# What only the builder needs; none of it belongs in a manual.
builder_words=(cmake ninja ccache ctest gtest sanitiz fuzz compile "unity build" debian install-deps setcap
  velmora_sim cardsim vsim simulat journal "state file" namespace veth xvfb probe readme "scripts/" "build/"
  "--adapter" "--simulators" "Development notes" "Driving devices from another program")
for name in "Velmora TQ User Manual V1.2.pdf" "Velmora TQ用户手册V1.2.pdf"; do
  manual="$config/$name"
  if [ ! -f "$manual" ]; then
    fail "no $manual"
    continue
  fi
  [ "$(head -c 5 "$manual")" = "%PDF-" ] || fail "$name is no PDF"
  pages=$(pdfinfo "$manual" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "${pages:-0}" -ge 8 ] || fail "$name has ${pages:-no} pages"
  pdftotext "$manual" "$work/text" 2>/dev/null || fail "pdftotext cannot read $name"
  # Read without the page number at the foot of each page (the number, an
  # empty line, then the next page's form feed): a sentence that runs on to
  # the next page reads on.
  awk '{ line[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) {
        if (line[i] ~ /^[0-9]+$/ && line[i + 1] == "" && substr(line[i + 2], 1, 1) == "\f") { i++; continue }
        print line[i]
      }
    }' "$work/text" | solid >"$work/solid"
  tr '\n' ' ' <"$work/text" | tr -s ' \t' ' ' >"$work/words"
  holds() { grep -qF -e "$(printf '%s' "$1" | solid)" "$work/solid"; }
  cjk=$(grep -o -P '[\x{4e00}-\x{9fff}]' "$work/text" | wc -l)
  latin=$(grep -o '[A-Za-z]' "$work/text" | wc -l)
  case "$name" in
    *Manual*)
      chinese=0
      [ "$cjk" -lt 50 ] || fail "$name holds $cjk Chinese characters"
      sections=("Contents" "Starting and ending the program" "The main window" "Menu bar" "Tool bar" "Card list"
        "Side panel" "Send modes" "Detecting the cards" "Cabinet library" "Importing a cabinet pack"
        "Configuring the cabinets" "Updating the firmware" "Cabinet serial number"
        "Test pattern, calibration mode and brightness" "Module serial numbers" "Module current gains"
        "Cabinet gamut data" "Reading calibration data" "Writing calibration data" "Configure cabinet parameters"
        "Language and temperature unit" "Messages and what to do" "Where the program keeps its files")
      facts=("Velmora TQ User Manual" "Version 1.2, build $revision of ${date_text:0:10}"
        "Velmora TQ is already running.")
      ;;
    *)
      chinese=1
      [ "$cjk" -gt "$latin" ] || fail "$name is not Chinese: $cjk Chinese characters, $latin Latin letters"
      sections=("目录" "启动和退出程序" "主窗口" "菜单栏" "工具栏" "接收卡列表" "侧面板" "发送模式" "探测接收卡"
        "箱体库" "导入箱体包" "配置箱体" "更新固件" "箱体 S/N" "测试模式、校正模式和亮度" "模组 S/N"
        "模组电流增益" "箱体色域数据" "读取校正数据" "写入校正数据" "配置箱体参数" "语言和温度单位"
        "提示信息及处理方法" "程序文件的存放位置")
      facts=("Velmora TQ 用户手册" "版本 1.2，构建号 $revision，构建时间 ${date_text:0:10}" "Velmora TQ已经打开。")
      ;;
  esac
  # The calibration files' names and folders, in either language.
  facts+=("M_" "C_" ".3wCoef" ".9wCoef" ".3wLowCoef" ".3BCoef" ".9fCoef" "CalibrationParam/Normal/"
    "CalibrationParam/LowBrightness/" "CalibrationParam/HighLayer/" "Halvane/VelmoraTQ/Config/"
    "Halvane/VelmoraTQ/CabinetLibrary/" "Preference.cfg" ".cbp" ".tqcgf")
  for text in "${sections[@]}" "${facts[@]}"; do
    holds "$text" || fail "$name does not hold \"$text\""
  done
  for entry in "${program_words[@]}"; do
    context=${entry%%|*}
    text=${entry#*|}
    if [ "$chinese" = 1 ]; then
      text=$(translation "$context" "$text")
      [ -n "$text" ] || { fail "the catalogue has no translation of \"${entry#*|}\" in $context"; continue; }
    fi
    # A text that counts is quoted in its plural form ("(s)" in the English
    # source), with N or M where the program puts a number: each piece
    # between its place holders is held.
    [ "$chinese" = 1 ] || text=${text//(s)/s}
    while IFS= read -r piece; do
      [ -n "$(printf '%s' "$piece" | solid)" ] || continue
      holds "$piece" || fail "$name does not hold the program's \"$piece\" ($context: ${entry#*|})"
    done < <(printf '%s\n' "$text" | sed 's/%[0-9n]/\n/g')
  done
  for text in "${builder_words[@]}"; do
    grep -qiF -e "$text" "$work/words" && fail "$name holds the builder's \"$text\""
  done
  # No reference to a section is left as a link, none points nowhere.
  grep -qF -e '](#' "$work/words" && fail "$name holds a reference the tool did not resolve"
  # The contents: every section with the page it begins on.
  pdftotext -layout -f 1 -l 1 "$manual" - 2>/dev/null |
    sed -n 's/^ *\(.*[^ ]\)  *\([0-9][0-9]*\) *$/\2|\1/p' >"$work/contents"
  [ "$(wc -l <"$work/contents")" -ge 20 ] || fail "$name lists $(wc -l <"$work/contents") sections in its contents"
  while IFS='|' read -r page title; do
    pdftotext -f "$page" -l "$page" "$manual" - 2>/dev/null | grep -qxF -e "$title" ||
      fail "$name: the contents put \"$title\" on page $page, which does not begin it"
  done <"$work/contents"
done

# The build's manuals are the texts in docs/manual/ as the tool makes them,
# and the same input makes the same bytes. In a sanitizer build the tool
# runs as the build runs it, with its leak and race reports off: it is no
# test.
manual_tool() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}report_bugs=0" QT_QPA_PLATFORM=offscreen "$tool" "$@"
}
: >"$work/err"
for pair in "manual_en.md|Velmora TQ User Manual V1.2.pdf" "manual_zh_CN.md|Velmora TQ用户手册V1.2.pdf"; do
  text="$source/docs/manual/${pair%%|*}"
  made="$work/${pair%%|*}.pdf"
  manual_tool --manual "$text" --versioninfo "$version" --out "$made" 2>>"$work/err" ||
    fail "the manual tool failed on $text: $(cat "$work/err")"
  cmp -s "$made" "$config/${pair#*|}" || fail "${pair#*|} is not what the tool makes of $text"
done
[ ! -s "$work/err" ] || fail "the manual tool wrote to standard error: $(cat "$work/err")"
# A text without its title, or with a reference to a heading it does not
# hold, fails the tool, which then writes nothing.
printf 'Some text\n\n## A section\n' >"$work/untitled.md"
printf '# T\n\n{{contents}}\n\n## A section\n\nSee [the other one](#another-section).\n' >"$work/astray.md"
for bad in untitled astray; do
  if manual_tool --manual "$work/$bad.md" --versioninfo "$version" --out "$work/$bad.pdf" 2>"$work/err"; then
    fail "the manual tool took $bad.md"
  fi
  [ ! -e "$work/$bad.pdf" ] || fail "the manual tool wrote a PDF for $bad.md"
done
grep -qF '#another-section' "$work/err" || fail "the tool does not name the reference that points nowhere: $(cat "$work/err")"
# A reference to a heading of any level, of any script, becomes its text.
printf '# T\n\n{{contents}}\n\n## First part\n\nSee [the second](#second-part-ab), [第三部分](#第三部分).\n\n## Second part: a/b\n\n### 第三部分\n' \
  >"$work/good.md"
if manual_tool --manual "$work/good.md" --versioninfo "$version" --out "$work/good.pdf" 2>"$work/err"; then
  pdftotext "$work/good.pdf" - 2>/dev/null | tr '\n' ' ' | grep -qF 'See the second, 第三部分.' ||
    fail "the references are not their texts: $(pdftotext "$work/good.pdf" - 2>/dev/null)"
else
  fail "the manual tool refused good.md: $(cat "$work/err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "configuration-folder files: all checks passed"
