#!/usr/bin/env bash
# Runs ctest in a build folder as one step of scripts/test.sh and keeps what it
# printed in $VALDRIN_TEST_LOGS/NAME.log, where the closing count finds its
# "N tests failed out of M" line. A folder without tests is an error.
#   ctest-step.sh NAME BUILD_FOLDER [ctest options...]
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: ctest-step.sh NAME BUILD_FOLDER [ctest options...]" >&2
    exit 2
fi
name=$1 folder=$2
shift 2
logs=${VALDRIN_TEST_LOGS:-$(cd "$(dirname "$0")/.." && pwd)/build-logs}
mkdir -p "$logs"
(cd "$folder" && ctest --output-on-failure --no-tests=error "$@") 2>&1 | tee "$logs/$name.log"
