#!/usr/bin/env bash
# The catalogues hold every text of the desktop program, each translated:
# lupdate over today's sources adds nothing to them and takes nothing away,
# and no message is unfinished or vanished.
#
#   catalogue_test.sh <lupdate> <source list file> <catalogue.ts>...
set -euo pipefail
lupdate=$1 sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$work/$name"
    # The options the update_translations target uses.
    "$lupdate" -silent -no-obsolete -locations none "@$sources" -ts "$work/$name" >"$work/lupdate.log" 2>&1 ||
        { echo "FAIL: lupdate: $(cat "$work/lupdate.log")"; exit 1; }
    if ! diff -u "$ts" "$work/$name" >"$work/diff"; then
        echo "FAIL: $name is not up to date with the sources (run: ninja update_translations):"
        grep -E '^[-+] +<source>' "$work/diff" | head -40
        status=1
    fi
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts" >"$work/open"; then
        echo "FAIL: $name has $(wc -l <"$work/open") messages not translated or no longer used:"
        while IFS=: read -r line _; do
            sed -n "$((line - 1))p" "$ts"
        done <"$work/open" | head -40
        status=1
    fi
done
((status == 0)) && echo "PASS"
exit $status
