#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over every tracked .cpp that BUILD_DIR's compile_commands.json
# compiles (bench/ and fuzz/ are not in the test build); any warning is an error.
# Usage: scripts/lint.sh [BUILD_DIR]   (default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
db="$build/compile_commands.json"
[[ -f "$db" ]] || { echo "lint: no $db (configure $build first)" >&2; exit 2; }
mapfile -t files < <(python3 - "$db" <<'PY'
import json, os, subprocess, sys
compiled = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
tracked = subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True, text=True, check=True).stdout.split()
print("\n".join(f for f in tracked if os.path.realpath(f) in compiled))
PY
)
[[ ${#files[@]} -gt 0 ]] || { echo "lint: nothing to check" >&2; exit 2; }
printf '%s\0' "${files[@]}" |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet --warnings-as-errors='*'
