#!/bin/sh
# Checks a DLL's tables with objdump -p: a 32-bit x86 image, exactly one export (DrawPDF417, by
# its plain name), and imports from the system's own DLLs only, so that it runs on a bare system.
# Usage: check_dll_tables.sh OBJDUMP DLL
set -eu
objdump=$1
dll=$2
tables=$("$objdump" -p "$dll") || { echo "cannot read $dll"; exit 1; }
status=0

format=$(printf '%s\n' "$tables" | sed -n 's/.*file format //p' | head -n 1)
[ "$format" = pei-i386 ] || { echo "format: $format, expected pei-i386"; status=1; }

exports=$(printf '%s\n' "$tables" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
[ "$exports" = DrawPDF417 ] || { echo "exports: $(echo $exports), expected DrawPDF417 alone"; status=1; }

imports=$(printf '%s\n' "$tables" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "no import table"; status=1; }
for name in $imports; do
  case $(echo "$name" | tr '[:lower:]' '[:upper:]') in
    KERNEL32.DLL | GDI32.DLL | USER32.DLL | MSVCRT.DLL | UCRTBASE.DLL | API-MS-WIN-CRT-*.DLL) ;;
    *) echo "imports $name, which is not a system DLL"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "exports: $exports; imports: $(echo $imports)"
exit $status
