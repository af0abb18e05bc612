#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: scripts/run-fuzzers.sh [BUILD_DIR] [SECONDS].
# The corpus grows in fuzz/corpus/ (kept out of git) from the seeds in fuzz/seeds/; inputs
# that fail are saved in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}

run() {  # NAME SECONDS MAX_LEN [OPTIONS...]
  local name=$1 time=$2 len=$3
  shift 3
  mkdir -p "fuzz/corpus/$name" fuzz/artifacts
  echo "== $name: ${time}s, inputs up to $len bytes"
  "$build/fuzz/rvx51-fuzz-$name" -max_total_time="$time" -max_len="$len" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="fuzz/artifacts/$name-" "$@" "fuzz/corpus/$name" "fuzz/seeds/$name"
}

# The loader mostly on small inputs, then a while on inputs up to the size cap (1 MiB), where
# the shapes that nest deep or come in many pieces of text live.
small=$(( seconds * 2 / 3 ))
run load_config "$small" 20000 -dict=fuzz/config.dict
run load_config "$(( seconds - small ))" 1048592 -len_control=0 -dict=fuzz/config.dict
run unpack_report "$seconds" 1024
