#!/usr/bin/env bash
# Checks the two packages: check_packages.sh DEB ZIP WINE_RUN
#  - the .deb holds the programs, the manual pages, the examples and the copyright file, and
#    nothing else; as root it is installed with dpkg, robust8 --version and a scripted run of
#    the example run from it, and it is removed again, leaving none of its files;
#  - the .zip holds the two programs, the examples, README.txt and LICENSE.txt (every line
#    ended by CR LF) in one folder; the programs import only DLLs of Windows itself, and run
#    from the unpacked folder under Wine (WINE_RUN).
set -euo pipefail
deb=$1 zip=$2 wine_run=$3
version=$(dpkg-deb -f "$deb" Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/robust-packages-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_packages: $*" >&2; exit 1; }

# --- The .deb ---------------------------------------------------------------------------------
[ "$(basename "$deb")" = "robust_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "$deb: not named robust_<version>_<arch>.deb"
expected_deb="./usr/bin/robust6
./usr/bin/robust8
./usr/share/doc/robust/copyright
./usr/share/doc/robust/examples/KADO6.DAT
./usr/share/doc/robust/examples/KADO6.PAR
./usr/share/doc/robust/examples/KADO8.DAT
./usr/share/doc/robust/examples/KADO8.PAR
./usr/share/man/man1/robust6.1
./usr/share/man/man1/robust8.1"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected_deb" ] || fail "$deb holds:"$'\n'"$files"
dpkg-deb -x "$deb" "$work/deb"
cmp -s "$work/deb/usr/share/doc/robust/copyright" LICENSE || fail "the copyright file is not LICENSE"
grep -q 'MIT licence' "$work/deb/usr/share/man/man1/robust8.1" || fail "robust8(1) names no licence"
grep -q '/usr/share/doc/robust/examples' "$work/deb/usr/share/man/man1/robust8.1" ||
  fail "robust8(1) does not name the installed examples"

if [ "$(id -u)" = 0 ]; then
  dpkg -s robust >/dev/null 2>&1 && fail "robust is installed already: not checking over it"
  dpkg -i "$deb" >/dev/null
  [ "$(/usr/bin/robust8 --version)" = "robust8 $version (module QZ18X78)" ] ||
    fail "the installed robust8 --version says: $(/usr/bin/robust8 --version)"
  mkdir "$work/run"
  cp /usr/share/doc/robust/examples/KADO8.* "$work/run/"
  (cd "$work/run" &&
   printf '0\n\n\n\n\n1,2,2,2,2,2,2,2\n1,3,1,2,3,3,3,3\n0,0,0,0,0,0,0,0\n' | robust8 > run.log) ||
    fail "the installed robust8 failed on the example"
  grep -q '^  WARPAGE    FOR OPTINEW =     0.06 MM' "$work/run/run.log" ||
    fail "the installed robust8 gives no prediction"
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
expected_zip="$top/LICENSE.txt
$top/README.txt
$top/examples/KADO6.DAT
$top/examples/KADO6.PAR
$top/examples/KADO8.DAT
$top/examples/KADO8.PAR
$top/robust6.exe
$top/robust8.exe"
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$files" = "$expected_zip" ] || fail "$zip holds:"$'\n'"$files"
unzip -q "$zip" -d "$work/zip"
for text in README.txt LICENSE.txt; do
  # as many CR LF as LF, and the last line ended
  file=$work/zip/$top/$text
  if [ "$(LC_ALL=C grep -c $'\r$' "$file")" != "$(wc -l < "$file")" ] ||
     [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
    fail "$text has a line not ended by CR LF"
  fi
done
grep -q 'MIT License' "$work/zip/$top/LICENSE.txt" || fail "LICENSE.txt is not the licence"
for exe in robust8 robust6; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$work/zip/$top/$exe.exe" | sed -n 's/^\s*DLL Name: //p' |
         tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      KERNEL32.DLL|MSVCRT.DLL|USER32.DLL|ADVAPI32.DLL|SHELL32.DLL|WS2_32.DLL) ;;
      *) fail "$exe.exe imports $dll, which is not part of Windows" ;;
    esac
  done
done
module=$("$wine_run" "$work/zip/$top/robust6.exe" --version | tr -d '\r')
[ "$module" = "robust6 $version (module QZ18X56)" ] || fail "robust6.exe --version says: $module"
echo "check_packages: $(basename "$deb") and $(basename "$zip") are complete"
