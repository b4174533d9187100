#!/usr/bin/env bash
# The layer check itself: on tests/layersfixture, whose layers break the rules in every way the
# check must see, it fails with exit status 1 and names each broken include, and none of the
# allowed ones.
#   bash tests/layers_test.sh [project directory]
set -u
root=${1:-$(dirname "$0")/..}
out=$(bash "$root/tests/layers.sh" "$root/tests/layersfixture" 2>&1)
rc=$?
status=0
if [ "$rc" -ne 1 ]; then
    echo "layers_test: exit status $rc, not 1"
    status=1
fi
expect() {  # a line the check must print
    if ! grep -qxF -- "$1" <<<"$out"; then
        echo "layers_test: missing: $1"
        status=1
    fi
}
expect 'src/models includes a layer above it (runs|driver):'
expect 'src/models/upward.h:2:#include "runs/records.h"'
expect 'src/runs includes a layer above it (driver):'
expect 'src/runs/records.h:5:#include "driver/app.h"'
expect 'src/models: a relative include leaves the layer (as src/runs/records.h): src/models/relative.h:2:#include "../runs/records.h"'
expect 'src/models: a relative include leaves the layer (as src/runs/records.h): src/models/relative.h:3:#include "../../src/runs/records.h"'
expect 'src/models: a relative include leaves the layer (as src/driver/app.h): src/models/angled.h:2:# include <../driver/app.h>'
expect 'src/runs: a relative include leaves the layer (as src/models/upward.h): src/runs/records.h:3:#include "../models/upward.h"'
expect 'src/runs: a relative include leaves the layer (as src/driver/app.h): src/runs/records.h:4:#include "runs/../driver/app.h"'
expect "the driver's input side includes a driver header outside it:"
expect 'src/driver/tablechecks.h:4:#include "driver/csvout.h"'
expect 'src/driver/tablechecks.h:5:# include "reports.h"'
lines=$(grep -c . <<<"$out")
if [ "$lines" -ne 12 ]; then  # no more than the lines above
    echo "layers_test: $lines lines, not 12"
    status=1
fi
if [ $status -ne 0 ]; then
    echo "the check printed:"
    echo "$out"
fi
exit $status
