#!/usr/bin/env bash
# Every C++ file of the tree as .clang-format says, with the clang-format the
# set-up installs. Lists the files that differ and fails; `clang-format -i FILE`
# mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
differ=()
while IFS= read -r -d '' f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "check-format: every C++ file as .clang-format says"
