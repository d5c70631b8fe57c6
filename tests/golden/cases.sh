#!/usr/bin/env bash
# Runs a fixed sample of lok commands in a scratch folder and prints a
# transcript: each command, its exit code, its stdout and stderr, and a digest
# of every file left behind. The committed transcript.txt is the behaviour lok
# must keep; record it again only for a change that is meant.
#   cases.sh LOK SOURCE_DIR > transcript.txt
set -u
lok=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C QUILLMARK_CONFIG_DIR="$work/no-config" TMPDIR="$work/tmp"
unset QUILLMARK_SETTINGS_PASSPHRASE
# lok as on files without a record, as every existing installation's are:
# the records have tests of their own.
export QUILLMARK_NO_RECORD=1
mkdir -p tmp
umask 022

run() {
    echo "\$ lok $*"
    "$lok" "$@" >out.txt 2>err.txt
    echo "exit $?"
    sed "s|$work|WORK|g; s/^/  out: /" out.txt
    sed "s|$work|WORK|g; s/^/  err: /" err.txt
    rm -f out.txt err.txt
}

files() {
    find . -path ./tmp -prune -o -type f -print | LC_ALL=C sort | while read -r f; do
        printf '  file %s %s %s %s\n' "$f" "$(stat -c %a "$f")" "$(stat -c %s "$f")" \
            "$(sha256sum <"$f" | cut -c1-16)"
    done
}

printf 'Blowfish phrase one' >p1
printf 'des\n' >p2
printf 'triple two\r\n' >p3
printf 'Rijndael: key #4 = fine' >p4
printf '\xe9t\xe9' >p5
for n in 0 1 7 8 9 15 16 17 31 33 1000 4096 65537; do
    head -c "$n" /dev/zero | tr '\0' 'q' >"plain$n"
done

for n in 0 7 8 9 16 17 1000 65537; do
    run encrypt -p 1=p1 -p 2=p2 -p 3=p3 -p 4=p4 "plain$n"
done
for s in 1 2 3 4; do
    run encrypt -p "$s=p$s" -o "single$s.lok" plain33
    run encrypt -p "$s=p5" -o "latin$s.lok" plain17
done
run encrypt -p 2=p2 -p 4=p4 -o pair.lok plain4096
files

for n in 0 7 8 9 16 17 1000 65537; do
    mv "plain$n" "orig$n"
    run decrypt -p 1=p1 -p 2=p2 -p 3=p3 -p 4=p4 "plain$n.lok"
    cmp "plain$n" "orig$n" && echo "  same $n"
done
run decrypt -p 2=p2 -p 4=p4 -o pair.out pair.lok
cmp pair.out plain4096 && echo "  same pair"
run decrypt -p 2=p1 -p 4=p4 -o wrong.out pair.lok
run decrypt -p 2=p2 -p 4=p1 -o wrong.out pair.lok
head -c 20 single4.lok >trunc.lok
run decrypt -p 4=p4 trunc.lok
run decrypt -p 4=p4 missing.lok
run decrypt -p 4=p4 plain33
run encrypt plain33
run encrypt -p 5=p1 plain33
run encrypt -p 1=nowhere plain33
run encrypt -p 1=p1
run frobnicate
run
for l in 1 16 32 56 256; do
    run kdf -l "$l" -p p4
    run kdf -l "$l" -p p5
done
run kdf -l 0 -p p4
run kdf -l 257 -p p4

for kind in plain sealed; do
    mkdir "cfg-$kind"
    cp "$src/tests/settings/data/settings_$kind.ini" "cfg-$kind/quillmark.ini"
    run settings show --config "cfg-$kind"
    run settings show --reveal --config "cfg-$kind"
done
files
run settings seal --config cfg-plain
run settings unseal --config cfg-sealed
files
run settings show --config cfg-plain
mkdir empty-cfg
run settings show --config empty-cfg

mkdir batch out
for n in 1 8 1000 d m c; do cp "orig1000" "batch/f$n"; done
cp single4.lok batch/g.lok
run process --config cfg-sealed --no-same-location --new-location out batch/f1 batch/f8
run process -p 1=p1 -p 4=p4 --same-location batch/f1000
run process -p 4=p4 batch/g.lok
run process -p 4=p4 --delete-original batch/fd
run process -p 4=p4 batch/missing batch/fm
run process -p 4=p4 --new-location-cancel --no-same-location batch/fc
run process -p 1=p2 -p 4=p4 batch/f1000.lok
files
