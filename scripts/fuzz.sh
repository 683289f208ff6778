#!/usr/bin/env bash
# Fuzzes every reader for a set time with libFuzzer (clang).
#   scripts/fuzz.sh [seconds per target, default 300] [target names...]
# Builds build-fuzz with -DLUMORA_FUZZ=ON. New inputs land in
# build-fuzz/corpus/<target> (the checked-in seeds are read, never written);
# a crash is kept as build-fuzz/crash-<target>-* and ends the script with an
# error. Add an input that found a fault to fuzz/corpus/<target> once mended,
# so ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls fuzz/corpus))
fi

./scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMORA_FUZZ=ON -DLUMORA_TESTS=OFF -DLUMORA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

export QT_QPA_PLATFORM=offscreen
failed=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  if ! build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="build-fuzz/crash-$t-" \
      "build-fuzz/corpus/$t" "fuzz/corpus/$t"; then
    echo "fuzz_$t found a fault: see build-fuzz/crash-$t-*"
    failed=1
  fi
done
exit $failed
