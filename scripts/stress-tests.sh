#!/usr/bin/env bash
# The tests that drive real windows, on a busy machine: runs
# `ctest -L e2e -j2` RUNS times (default 10) in the normal build (build/) and
# SANITIZER_RUNS times (default RUNS) in the sanitizer build (build-asan/,
# made by scripts/sanitizer-build.sh as scripts/ci-extra.sh makes it), and
# every test of the Windows build under Wine (`ctest -L windows -j2` in
# build-windows/ or WINDOWS_BUILD_DIR, built as scripts/windows-tests.sh
# builds it) WINDOWS_RUNS times (default RUNS), while stress-ng keeps both
# cores busy (`stress-ng --cpu 2`). A run passes when every test of the label passes.
# Prints one line per run and ends with "N passed, M failed" (runs); the
# output of a failing run is kept in <build>/stress/run-<i>.log. Exits 1 if
# any run failed. stress-ng comes with scripts/setup.sh (group ci-extra).
#
#   scripts/stress-tests.sh [RUNS [SANITIZER_RUNS [WINDOWS_RUNS]]]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
sanitizer_runs=${2:-$runs}
windows_runs=${3:-$runs}
[[ $runs =~ ^[0-9]+$ && $sanitizer_runs =~ ^[0-9]+$ && $windows_runs =~ ^[0-9]+$ ]] ||
  { echo "usage: scripts/stress-tests.sh [RUNS [SANITIZER_RUNS [WINDOWS_RUNS]]]" >&2; exit 2; }
command -v stress-ng >/dev/null || { echo "stress-tests: stress-ng is missing; run scripts/setup.sh" >&2; exit 1; }

# The builds first, on a quiet machine.
if ((runs)); then
  cmake --preset build >/dev/null
  cmake --build --preset build -j"$(nproc)" >/dev/null
fi
((sanitizer_runs == 0)) || scripts/sanitizer-build.sh
((windows_runs == 0)) || BUILD_ONLY=1 JOBS=$(nproc) scripts/windows-tests.sh >/dev/null

stress_pid=
stop_stress() {
  [ -z "$stress_pid" ] || { kill "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true; }
}
trap stop_stress EXIT
stress-ng --cpu 2 --quiet &
stress_pid=$!

passed=0 failed=0
stress_runs() {  # stress_runs BUILD_DIR LABEL RUNS
  local build=$1 label=$2 count=$3 i start status log tests
  tests=$(ctest --test-dir "$build" -N -L "$label" | sed -n 's/^Total Tests: //p')
  [ "${tests:-0}" -gt 0 ] || { echo "stress-tests: $build has no $label tests" >&2; exit 1; }
  mkdir -p "$build/stress"
  for ((i = 1; i <= count; i++)); do
    log=$build/stress/run-$i.log
    start=$SECONDS
    status=0
    ctest --test-dir "$build" -L "$label" -j2 --output-on-failure >"$log" 2>&1 || status=$?
    if ((status == 0)); then
      passed=$((passed + 1))
      echo "$build run $i/$count: $tests tests passed in $((SECONDS - start)) s"
      rm -f "$log"
    else
      failed=$((failed + 1))
      echo "$build run $i/$count: FAILED in $((SECONDS - start)) s:" \
        "$(grep -E '^[[:space:]]*[0-9]+ - ' "$log" | sed -E 's/^[[:space:]]*[0-9]+ - //' | tr '\n' ' ')(see $log)"
    fi
  done
}
((runs == 0)) || stress_runs build e2e "$runs"
((sanitizer_runs == 0)) || stress_runs build-asan e2e "$sanitizer_runs"
((windows_runs == 0)) || stress_runs "${WINDOWS_BUILD_DIR:-build-windows}" windows "$windows_runs"
stop_stress
stress_pid=
echo "$passed passed, $failed failed"
((failed == 0))
