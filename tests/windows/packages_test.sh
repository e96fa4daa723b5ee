#!/usr/bin/env bash
# Installs テク・ラン with its Windows installer, silently, into a Wine prefix
# of its own, checks what a player would find (the program under Program
# Files, the Start-menu entry, the entry in the list of installed programs),
# uninstalls it the way that list does and checks that all of it is gone.
# Then checks the portable zip: one folder with the program and its readme.
# Needs no display: nothing here opens a window.
#
#   packages_test.sh INSTALLER ZIP TEKURAN_EXE VERSION
set -euo pipefail

installer=$1
zip=$2
exe=$3
version=$4

for file in "$installer" "$zip"; do
    [ -f "$file" ] || {
        echo "FAIL: no $file; build it with: cmake --build <build dir> --target windows-packages" >&2
        exit 1
    }
done

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko download prompt: this program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs a Windows program and waits until every process of the prefix has
# ended: the uninstaller hands over to a copy of itself, and the registry
# reaches system.reg only when the Wine server stops.
run_windows() {
    local status=0
    wine "$@" || status=$?
    wineserver -w
    return "$status"
}

wineboot -i >"$work/wineboot.log" 2>&1 || {
    cat "$work/wineboot.log" >&2
    echo "FAIL: wineboot could not create a Wine prefix" >&2
    exit 1
}
wineserver -w

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/TekuRan"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/テク・ラン.lnk"
key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\TekuRan'

# The uninstall entry's values as system.reg holds them, one "name"=value a line.
uninstall_entry() {
    sed -n "/^\[$key\]/,/^\$/p" "$WINEPREFIX/system.reg" | grep '^"' || true
}

# ---- Install ----

run_windows "$installer" /S || fail "the installer exited with status $?"

cmp -s "$exe" "$folder/tekuran.exe" || fail "Program Files\\TekuRan\\tekuran.exe is not the built program"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller in Program Files\\TekuRan"
if [ -f "$shortcut" ]; then
    strings "$shortcut" | grep -qxF 'C:\Program Files\TekuRan\tekuran.exe' ||
        fail "the Start-menu entry does not start C:\\Program Files\\TekuRan\\tekuran.exe"
else
    fail "no Start-menu entry テク・ラン"
fi

entry=$(uninstall_entry)
# テク・ラン as system.reg writes UTF-16 code units.
name='\x30c6\x30af\x30fb\x30e9\x30f3'
expected_values=(
    "\"DisplayName\"=\"$name\""
    "\"DisplayVersion\"=\"$version\""
    '"DisplayIcon"="C:\\Program Files\\TekuRan\\tekuran.exe,0"'
    '"InstallLocation"="C:\\Program Files\\TekuRan"'
    '"UninstallString"="\"C:\\Program Files\\TekuRan\\uninstall.exe\""'
    '"QuietUninstallString"="\"C:\\Program Files\\TekuRan\\uninstall.exe\" /S"'
)
for value in "${expected_values[@]}"; do
    grep -qxF -- "$value" <<<"$entry" || fail "uninstall entry lacks $value"
done
grep -qE '^"EstimatedSize"=dword:0*[1-9a-f]' <<<"$entry" || fail "uninstall entry has no size"
if [ "$failures" -ne 0 ]; then
    echo "--- uninstall entry ---" >&2
    echo "$entry" >&2
fi

# ---- Uninstall, as the list of installed programs does it ----

quiet=$(sed -n 's/^"QuietUninstallString"="\\"\(.*\)\\" \/S"$/\1/p' <<<"$entry" | sed 's/\\\\/\\/g')
if [ -n "$quiet" ]; then
    run_windows "$quiet" /S || fail "the uninstaller exited with status $?"
    [ ! -e "$folder" ] || fail "Program Files\\TekuRan is still there: $(ls -A "$folder")"
    [ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
    [ -z "$(uninstall_entry)" ] || fail "the uninstall entry is still there"
    grep -q "^\[$key\]" "$WINEPREFIX/system.reg" && fail "the uninstall key is still there"
else
    fail "no uninstaller to run"
fi

# ---- Portable zip ----

unpacked="$work/zip"
python3 -m zipfile -e "$zip" "$unpacked"
contents=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "tekuran-$version/README.txt" "tekuran-$version/tekuran.exe")
[ "$contents" = "$wanted" ] || fail "the zip holds $(tr '\n' ' ' <<<"$contents"), not $(tr '\n' ' ' <<<"$wanted")"
cmp -s "$exe" "$unpacked/tekuran-$version/tekuran.exe" || fail "the zip's tekuran.exe is not the built program"
readme="$unpacked/tekuran-$version/README.txt"
if [ -f "$readme" ]; then
    head -c 3 "$readme" | cmp -s - <(printf '\xef\xbb\xbf') || fail "README.txt has no UTF-8 byte-order mark"
    grep -q "テク・ラン $version" "$readme" || fail "README.txt does not name テク・ラン $version"
    [ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt has lines without CRLF"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "$(basename "$installer") installs and uninstalls silently under Wine; $(basename "$zip") holds the program and README.txt"
