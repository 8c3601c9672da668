#!/usr/bin/env bash
# The man page renders without a warning and documents every option that
# --help lists.  Usage: man_page_test.sh VIEWFRAME MAN_PAGE
set -euo pipefail
program=$1 page=$2
warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns about $page:"; echo "$warnings"; exit 1; } >&2
missing=0
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  if ! grep -q -- "${option//-/\\\\-}" "$page"; then
    echo "the man page does not document $option" >&2
    missing=1
  fi
done
exit $missing
