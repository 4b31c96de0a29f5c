#!/usr/bin/env bash
# Compares the functions a shared library exports with those its public header declares.
set -euo pipefail
lib=$1
header=$2
declared=$(grep -oE '^VC_API [^(]*\b([A-Za-z_][A-Za-z0-9_]*)\(' "$header" | sed -E 's/.*\b([A-Za-z_][A-Za-z0-9_]*)\($/\1/' | sort -u)
exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TWDBRV]$/ {print $3}' | sort -u)
extra=$(comm -13 <(echo "$declared") <(echo "$exported"))
missing=$(comm -23 <(echo "$declared") <(echo "$exported"))
status=0
if [ -n "$extra" ]; then echo "exported but not in the interface:"; echo "$extra"; status=1; fi
if [ -n "$missing" ]; then echo "declared but not exported:"; echo "$missing"; status=1; fi
exit $status
