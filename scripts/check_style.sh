#!/usr/bin/env bash
# Checks what the compilers do not: every C and C++ file git tracks is as clang-format would
# write it (.clang-format), and every shell script passes shellcheck (.shellcheckrc). Fails
# when either finds something, and when either finds nothing to check.
# Usage: scripts/check_style.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh" check

mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
# Shell scripts by name or by their first line, wherever they are.
scripts=()
while IFS= read -r file; do
    case "$file" in
        *.sh) scripts+=("$file") ;;
        *) if [ -f "$file" ] && head -n 1 "$file" | grep -Eq '^#!(/usr/bin/env |/bin/)(ba)?sh\b'; then
               scripts+=("$file")
           fi ;;
    esac
done < <(git ls-files)
if [ ${#sources[@]} -eq 0 ] || [ ${#scripts[@]} -eq 0 ]; then
    echo "check_style: found ${#sources[@]} sources and ${#scripts[@]} scripts to check" >&2
    exit 1
fi

echo "clang-format $(clang-format --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'):" \
    "${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p'): ${#scripts[@]} scripts"
shellcheck "${scripts[@]}"
echo "check_style: ok"
