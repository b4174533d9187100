#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it: src/models may include neither
# "runs/" nor "driver/", src/runs may not include "driver/". An include path with a ".." in it
# is resolved the two ways the compiler may find it (from the including file's directory and from
# src/); it fails when either leaves the layer, whether it lands in a layer above, a layer below
# or outside src/ ("../runs/records.h", "../../src/runs/records.h"): a layer's own headers are
# named from src/ ("runs/records.h"). Within src/driver, the input side (the table readers and
# checks, listed below) may include only its own headers and the shared ones: nothing of the
# output side.
#   bash tests/layers.sh [project directory]
set -u
root=${1:-$(dirname "$0")/..}
status=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
upward() {  # layer, the layers above it (an extended regular expression)
    local layer=$1 above=$2
    if [ ! -d "$root/src/$layer" ]; then
        echo "layers: no directory $root/src/$layer" >&2
        status=2
        return
    fi
    local found
    found=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' "$include($above)/" "src/$layer")
    if [ $? -gt 1 ]; then
        echo "layers: could not read src/$layer" >&2
        status=2
    elif [ -n "$found" ]; then
        echo "src/$layer includes a layer above it ($above):"
        echo "$found"
        status=1
    fi
}
escaping() {  # layer
    local layer=$1 found file line text path from resolved
    local target="$include([^\">]*)[\">]"
    found=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' "$include([^\">]*/)?\.\.(/|[\">])" "src/$layer")
    if [ $? -gt 1 ]; then
        echo "layers: could not read src/$layer" >&2
        status=2
        return
    fi
    [ -n "$found" ] || return
    while IFS=: read -r file line text; do
        [[ $text =~ $target ]] || continue
        path=${BASH_REMATCH[1]}
        for from in "$(dirname "$file")" src; do
            resolved=$(cd "$root" && realpath -m --relative-to=. "$from/$path")
            case $resolved in
            "src/$layer"/*) ;;
            *)
                echo "src/$layer: a relative include leaves the layer (as $resolved): $file:$line:$text"
                status=1
                break
                ;;
            esac
        done
    done <<<"$found"
}
# The driver's input side, and the driver headers both sides may include.
driverinput='arguments cells columns datalines fieldchecks horizonchecks inputs inputtables memorychecks
    minechecks outputchecks problemlist runchecks tablechecks tablefile validation'
drivershared='filenamelimit numberfits readatmost split'
inputside() {
    local stem file line text path quote from candidate name found=""
    local target="$include([^\">]*)([\">])"
    for stem in $driverinput; do
        for file in "src/driver/$stem.h" "src/driver/$stem.cpp"; do
            [ -f "$root/$file" ] || continue
            while IFS=: read -r line text; do
                [[ $text =~ $target ]] || continue
                path=${BASH_REMATCH[1]}
                quote=${BASH_REMATCH[2]}
                # As the compiler looks: a quoted name beside the including file first, then in src/.
                for from in "$(dirname "$file")" src; do
                    [ "$from" = src ] || [ "$quote" = '"' ] || continue
                    candidate=$(cd "$root" && realpath -m --relative-to=. "$from/$path")
                    [ -f "$root/$candidate" ] || continue
                    case $candidate in
                    src/driver/*.h)
                        name=${candidate#src/driver/}
                        name=${name%.h}
                        if [[ $name == */* ]] || [[ " $driverinput $drivershared " != *[[:space:]]"$name"[[:space:]]* ]]; then
                            found+="$file:$line:$text"$'\n'
                        fi
                        ;;
                    esac
                    break
                done
            done < <(grep -nE "$include" "$root/$file")
        done
    done
    if [ -n "$found" ]; then
        echo "the driver's input side includes a driver header outside it:"
        printf '%s' "$found"
        status=1
    fi
}
upward models 'runs|driver'
upward runs 'driver'
for layer in models runs driver; do
    escaping "$layer"
done
inputside
exit $status
