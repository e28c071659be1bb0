#!/usr/bin/env bash
# Fails when a C++ file of ours is not as clang-format (the repository's .clang-format) writes
# it. With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || scripts/install-deps.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# A file of our own: another user's run on the same machine never stands in the way.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: (error|warning)' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "run scripts/check-format.sh --fix" >&2
  exit 1
fi
