#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-asan/ (preset
# build-asan): every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (-DSANITIZE=ON), the tests on and the
# benchmarks off. scripts/ci-extra.sh runs its tests and
# scripts/stress-tests.sh its end-to-end tests under load; the build's
# output goes to build-asan/build.log (its tail is printed on failure).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset build-asan >/dev/null
cmake --build --preset build-asan -j"$(nproc)" >build-asan/build.log 2>&1 || { tail -50 build-asan/build.log; exit 1; }
