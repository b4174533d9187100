#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it: src/models may include neither
# "runs/" nor "driver/", src/runs may not include "driver/".
#   bash tests/layers.sh [project directory]
set -u
root=${1:-$(dirname "$0")/..}
status=0
upward() {  # layer, the layers above it (an extended regular expression)
    local layer=$1 above=$2
    if [ ! -d "$root/src/$layer" ]; then
        echo "layers: no directory $root/src/$layer" >&2
        status=2
        return
    fi
    local found
    found=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($above)/" "src/$layer")
    if [ $? -gt 1 ]; then
        echo "layers: could not read src/$layer" >&2
        status=2
    elif [ -n "$found" ]; then
        echo "src/$layer includes a layer above it ($above):"
        echo "$found"
        status=1
    fi
}
upward models 'runs|driver'
upward runs 'driver'
exit $status
