#!/usr/bin/env bash
# Checks the two packages: check_packages.sh DEB ZIP WINE_RUN
#  - the .deb holds the programs, the manual pages (gzip -9n), the examples, the README and the
#    changelog (gzip -9n), the machine-readable copyright file and lintian's overrides, and
#    nothing else; lintian finds no error and no warning in it; as root it is installed with
#    dpkg, robust8 --version and a scripted run of the example run from it, and it is removed
#    again, leaving none of its files;
#  - the .zip holds one folder with the two programs, the example files beside them, the HTML
#    manuals, README.txt and LICENSE.txt (every line ended by CR LF); the programs import only
#    DLLs of Windows itself and carry their version resource and manifest; unpacked into a
#    folder whose name holds a blank, robust8.exe runs the example under Wine (WINE_RUN) with
#    that folder current and Enter to every question with a default, as after a double-click,
#    and writes there the nine reports of the Linux build's run, byte for byte, and the
#    Windows closing block.
set -euo pipefail
deb=$1 zip=$2 wine_run=$(realpath "$3")  # the run below changes folder
version=$(dpkg-deb -f "$deb" Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/robust-packages-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_packages: $*" >&2; exit 1; }
# The example's answers: Enter for the chart (none), the files and the S/N type, Enter to go on,
# the nominal and the optimum settings, zeros to end the comparison, Enter to end.
answers='\n\n\n\n\n1,2,2,2,2,2,2,2\n1,3,1,2,3,3,3,3\n0,0,0,0,0,0,0,0\n\n'
prediction='^  WARPAGE    FOR OPTINEW =     0.06 MM'

# Compressed as Debian wants it: gzip -9 without a name or a time stamp (RFC 1952: flags 0,
# time 0, extra flags 2 for the best compression).
check_gzip_9n() {
  gzip -t "$1" || fail "$1 is not a gzip file"
  [ "$(od -An -tx1 -N10 "$1" | tr -d ' \n')" = 1f8b0800000000000203 ] ||
    fail "${1#"$work"/deb} is not compressed with gzip -9n"
}

# --- The .deb ---------------------------------------------------------------------------------
[ "$(basename "$deb")" = "robust_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "$deb: not named robust_<version>_<arch>.deb"
expected_deb="./usr/bin/robust6
./usr/bin/robust8
./usr/share/doc/robust/README.md.gz
./usr/share/doc/robust/changelog.gz
./usr/share/doc/robust/copyright
./usr/share/doc/robust/examples/KADO6.DAT
./usr/share/doc/robust/examples/KADO6.PAR
./usr/share/doc/robust/examples/KADO8.CNF
./usr/share/doc/robust/examples/KADO8.DAT
./usr/share/doc/robust/examples/KADO8.PAR
./usr/share/lintian/overrides/robust
./usr/share/man/man1/robust6.1.gz
./usr/share/man/man1/robust8.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
[ "$files" = "$expected_deb" ] || fail "$deb holds:"$'\n'"$files"
dpkg-deb -x "$deb" "$work/deb"
doc=$work/deb/usr/share/doc/robust
for f in "$doc/README.md.gz" "$doc/changelog.gz" "$work"/deb/usr/share/man/man1/*.gz; do
  check_gzip_9n "$f"
done
gzip -dc "$doc/README.md.gz" | cmp -s - README.md || fail "README.md.gz is not README.md"
[ "$(gzip -dc "$doc/changelog.gz" | head -n 1)" = "robust ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not begin with version $version: $(gzip -dc "$doc/changelog.gz" | head -n 1)"
# The copyright file: the format's header, and the licence of LICENSE as the paragraph's body.
copyright=$doc/copyright
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' LICENSE)" "$copyright" ||
  fail "the copyright file does not hold the copyright of LICENSE"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' > "$work/licence"
tail -n +5 LICENSE | cmp -s - "$work/licence" || fail "the copyright file's licence is not LICENSE"
gzip -dc "$work/deb/usr/share/man/man1/robust8.1.gz" > "$work/robust8.1"
grep -q 'MIT licence' "$work/robust8.1" || fail "robust8(1) names no licence"
grep -q '/usr/share/doc/robust/examples' "$work/robust8.1" ||
  fail "robust8(1) does not name the installed examples"
# Every override carries its reason: a comment right above it.
awk '!/^#/ && !/^$/ && (NR == 1 || prev == "") {print; bad = 1} {prev = $0} END {exit bad}' \
  "$work/deb/usr/share/lintian/overrides/robust" || fail "a lintian override without its reason"
# lintian leaves a cache file of its own in TMPDIR: it gets the check's folder, removed at the end.
if ! TMPDIR="$work" lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 ||
   grep -Eq '^[EW]: ' "$work/lintian.log"; then
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings in $deb"
fi

if [ "$(id -u)" = 0 ]; then
  dpkg -s robust >/dev/null 2>&1 && fail "robust is installed already: not checking over it"
  dpkg -i "$deb" >/dev/null
  [ "$(/usr/bin/robust8 --version)" = "robust8 $version (module QZ18X78)" ] ||
    fail "the installed robust8 --version says: $(/usr/bin/robust8 --version)"
  mkdir "$work/run"
  cp /usr/share/doc/robust/examples/KADO8.* "$work/run/"
  (cd "$work/run" && printf "$answers" | robust8 > run.log) ||
    fail "the installed robust8 failed on the example"
  grep -q "$prediction" "$work/run/run.log" || fail "the installed robust8 gives no prediction"
  rm -r "$work/run"
  dpkg -r robust >/dev/null
  [ -z "$(dpkg-query -W -f='${Status}' robust 2>/dev/null | grep -v 'not-installed')" ] ||
    fail "robust is still known to dpkg: $(dpkg-query -W -f='${Status}' robust)"
  for f in $expected_deb; do
    [ ! -e "${f#.}" ] || fail "${f#.} is left after dpkg -r"
  done
  [ ! -e /usr/share/doc/robust ] || fail "/usr/share/doc/robust is left after dpkg -r"
else
  echo "check_packages: not root, the .deb is not installed" >&2
fi

# --- The .zip ---------------------------------------------------------------------------------
[ "$(basename "$zip")" = "robust-${version}-win64.zip" ] || fail "$zip: not robust-<version>-win64.zip"
top="robust-${version}-win64"
expected_zip="$top/KADO6.DAT
$top/KADO6.PAR
$top/KADO8.CNF
$top/KADO8.DAT
$top/KADO8.PAR
$top/LICENSE.txt
$top/README.txt
$top/robust6-manual.html
$top/robust6.exe
$top/robust8-manual.html
$top/robust8.exe"
files=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$files" = "$expected_zip" ] || fail "$zip holds:"$'\n'"$files"
unzipped="$work/my downloads"
unzip -q "$zip" -d "$unzipped"
folder=$unzipped/$top
for text in README.txt LICENSE.txt; do
  # as many CR LF as LF, and the last line ended
  file=$folder/$text
  if [ "$(LC_ALL=C grep -c $'\r$' "$file")" != "$(wc -l < "$file")" ] ||
     [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
    fail "$text has a line not ended by CR LF"
  fi
done
grep -q 'MIT License' "$folder/LICENSE.txt" || fail "LICENSE.txt is not the licence"
for example in KADO8.PAR KADO8.DAT KADO8.CNF KADO6.PAR KADO6.DAT; do
  cmp -s "$folder/$example" "examples/$example" || fail "$example is not the example file"
done
for page in robust8 robust6; do
  manual=$folder/$page-manual.html
  grep -q "<title>$page" "$manual" || fail "$page-manual.html is not the manual of $page"
  grep -q 'PowerShell' "$manual" || fail "$page-manual.html is not the Windows manual"
  ! grep -Eq 'SIGINT|/usr/share' "$manual" || fail "$page-manual.html speaks of POSIX"
done
for exe in robust8 robust6; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$folder/$exe.exe" | sed -n 's/^\s*DLL Name: //p' |
         tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      KERNEL32.DLL|MSVCRT.DLL|USER32.DLL|ADVAPI32.DLL|SHELL32.DLL|WS2_32.DLL) ;;
      *) fail "$exe.exe imports $dll, which is not part of Windows" ;;
    esac
  done
  # The resources survive the stripping of the package (apps/resources_test.cpp reads them
  # back with the system's calls from the programs of the build).
  resources=$(x86_64-w64-mingw32-windres -i "$folder/$exe.exe" -O rc)
  grep -qF "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
    fail "$exe.exe has no version resource of version $version"
  grep -qF 'WindowsSettings"">UTF-8</activeCodePage>' <<<"$resources" ||
    fail "$exe.exe has no manifest with the UTF-8 code page"
done
module=$("$wine_run" "$folder/robust6.exe" --version | tr -d '\r')
[ "$module" = "robust6 $version (module QZ18X56)" ] || fail "robust6.exe --version says: $module"

# The double-click case: the example in the unpacked folder, against the Linux build's run of
# the same files. The date and the time of the title blocks are masked.
linux=$work/linux
mkdir "$linux"
cp "$folder/KADO8.PAR" "$folder/KADO8.DAT" "$linux/"
(cd "$linux" && printf "$answers" | "$work/deb/usr/bin/robust8" > run.log) ||
  fail "the Linux robust8 failed on the example"
(cd "$folder" && printf "$answers" | "$wine_run" robust8.exe > "$work/windows.log") ||
  fail "robust8.exe failed on the example in its own folder"
grep -q "$prediction" "$work/windows.log" || fail "robust8.exe gives no prediction"
masked() { sed -E 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/MM-DD-YYYY/g; s/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' "$1"; }
for n in 1 2 3 4 5 6 7 8 9; do
  [ -f "$folder/KADO8$n.OUT" ] || fail "robust8.exe wrote no KADO8$n.OUT in its folder"
  cmp -s <(masked "$linux/KADO8$n.OUT") <(masked "$folder/KADO8$n.OUT") ||
    fail "KADO8$n.OUT of robust8.exe differs from the Linux one"
done
closing="       MANUAL   : robust8-manual.html IN THE PROGRAM'S FOLDER
       OPTIONS  : robust8 --help
       README   : README.txt IN THE PROGRAM'S FOLDER (STARTING, FILES, REPORTS)
       EXAMPLES : KADO8.PAR, KADO8.DAT IN THE PROGRAM'S FOLDER (A RUN TO TRY)
       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE README.txt, LICENSE.txt)"
grep -A 4 -F '       MANUAL   :' "$work/windows.log" | cmp -s - <(echo "$closing") ||
  fail "robust8.exe's closing block is not the Windows one"
echo "check_packages: $(basename "$deb") and $(basename "$zip") are complete"
