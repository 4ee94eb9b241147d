#!/usr/bin/env bash
# Checks the Windows release's programs: every DLL they import is one that
# Windows itself ships (nothing of SDL2, libpng, zlib or the compiler's
# runtime may be needed beside them), and korvex.dll exports exactly the
# procedures of korvex.h under their plain names.
#
# usage: scripts/check-windows-imports.sh VALDRIN_EXE KORVEX_DLL
set -euo pipefail
if [ $# -ne 2 ]; then
    sed -n '7p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
objdump=i686-w64-mingw32-objdump
exe=$1 dll=$2

# DLLs present on every Windows since Windows 7, in lower case.
system_dlls=(advapi32.dll cfgmgr32.dll comdlg32.dll dinput8.dll dxgi.dll gdi32.dll imm32.dll
    kernel32.dll msvcrt.dll ole32.dll oleaut32.dll setupapi.dll shell32.dll user32.dll
    version.dll winmm.dll ws2_32.dll)

failed=0
for file in "$exe" "$dll"; do
    if ! "$objdump" -f "$file" | grep -q 'file format pei-i386'; then
        echo "$file: not a 32-bit Windows program" >&2
        failed=1
        continue
    fi
    while read -r name; do
        lower=$(tr '[:upper:]' '[:lower:]' <<<"$name")
        if [[ " ${system_dlls[*]} " != *" $lower "* ]]; then
            echo "$file needs $name, which Windows does not ship" >&2
            failed=1
        fi
    done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

# The export table lists "[ordinal] name" lines after "[Ordinal/Name Pointer] Table".
exported=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)
declared=$(sed -n 's/^[[:space:]]*X([^,]*,[[:space:]]*\([A-Za-z0-9_]*\),.*/\1/p' \
    "$here/../korvex/include/korvex.h" | sort)
if [ -z "$declared" ]; then
    echo "no procedures found in korvex.h" >&2
    failed=1
elif [ "$exported" != "$declared" ]; then
    echo "$dll does not export exactly the procedures of korvex.h:" >&2
    diff <(echo "$declared") <(echo "$exported") | sed -n 's/^< /  missing: /p; s/^> /  extra: /p' >&2
    failed=1
fi
exit $failed
