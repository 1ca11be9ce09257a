#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS]: builds the libFuzzer target tests/fuzz/fuzz_inputs with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, and runs it for SECONDS
# (default 300) on the inputs found so far (build/fuzz/corpus) and the seeds in
# tests/fuzz/corpus. A crash leaves its input as build/fuzz/crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
dir=build/fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVEL_SDL=OFF -DKORVEL_BENCHMARKS=OFF -DKORVEL_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$dir" --target fuzz_inputs
mkdir -p "$dir/corpus"
cd "$dir"
exec tests/fuzz/fuzz_inputs -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
  corpus ../../tests/fuzz/corpus
