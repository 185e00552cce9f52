#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Any sanitizer report fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build/asan"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DCORMANDER_SANITIZE=ON -DBUILD_TESTING=ON

export QT_QPA_PLATFORM=offscreen
log="$build/ctest-output.log"
skips="$build/shared-skips.log"
rm -f "$skips"
set +e
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" "$@") 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# A sanitizer report in a test that still exited 0 fails the run too.
if grep -E -q '(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:)' "$log"; then
  echo "Sanitizer reports found in the test output (see above)." >&2
  status=1
fi
# Tests that need the material from outside the project (../shared) skip when it is absent.
skipped=0
[ -f "$skips" ] && skipped=$(wc -l < "$skips")
if [ "$skipped" -gt 0 ]; then
  sort "$skips" | uniq -c | sed 's/^/  /'
fi
echo "Skipped for missing outside material (../shared): $skipped test cases."
exit "$status"
