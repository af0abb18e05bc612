#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it; `make format`
# applies the style. Tables laid out by hand are fenced with // clang-format off/on.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
