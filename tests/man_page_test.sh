#!/usr/bin/env bash
# The man page renders without a warning, documents every option that --help
# lists, and its --view item names the option as --help does and every
# style, each one the program takes.  Usage: man_page_test.sh VIEWFRAME MAN_PAGE
set -euo pipefail
program=$1 page=$2
warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns about $page:"; echo "$warnings"; exit 1; } >&2
help=$("$program" --help)
missing=0
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  if ! grep -q -- "${option//-/\\\\-}" "$page"; then
    echo "the man page does not document $option" >&2
    missing=1
  fi
done

# The --view item as rendered (no hyphenation), on one line.
view_item=$(groff -man -rHY=0 -Tascii -P-cbou "$page" |
  awk '/^ +--view/ {on = 1; print; next} on && /^ +--[a-z]/ {exit} on {print}' | tr -s ' \n' '  ')
for text in '--view[=STYLE]' braille ascii; do
  grep -q -F -- "$text" <<<"$help" || { echo "--help does not name '$text'" >&2; missing=1; }
  grep -q -F -- "$text" <<<"$view_item" || { echo "the man page's --view item does not name '$text'" >&2; missing=1; }
done
for style in braille ascii; do
  if ! COLUMNS=40 LINES=20 "$program" --from 3 3 -3 --at 1 1 1 --view="$style" >/dev/null; then
    echo "viewframe refuses --view=$style" >&2
    missing=1
  fi
done
exit $missing
