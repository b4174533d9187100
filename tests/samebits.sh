#!/usr/bin/env bash
# samebits.sh BINARY_A BINARY_B BASE...: runs both binaries on each stored base and compares every
# output file, the standard output (after the echoed folder), standard error and the exit status.
# CI runs it on the optimised build and the unoptimised sanitizer build.
set -euo pipefail
a=$1; b=$2; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for stored in "$@"; do
    name=$(basename "$stored")
    for side in a b; do
        bin=$a; [ "$side" = b ] && bin=$b
        base="$work/$side/$name"
        mkdir -p "$base/Outputs/Raw_Outputs" "$base/Outputs/Countries" "$base/Outputs/Continents" "$base/Outputs/Minerals"
        cp -r "$stored/Inputs" "$base/"
        rc=0
        "$bin" "$base" > "$work/$side.out" 2> "$work/$side.err" || rc=$?
        echo "$rc" > "$work/$side.rc"
        tail -n +2 "$work/$side.out" > "$work/$side.$name.stdout"
    done
    same=yes
    diff -r "$work/a/$name/Outputs" "$work/b/$name/Outputs" > /dev/null || same=no
    for f in err rc; do cmp -s "$work/a.$f" "$work/b.$f" || same=no; done
    cmp -s "$work/a.$name.stdout" "$work/b.$name.stdout" || same=no
    if [ "$same" = yes ]; then
        echo "samebits: $name: the same bytes from both builds"
    else
        echo "samebits: $name: the builds differ"
        status=1
    fi
done
exit $status
