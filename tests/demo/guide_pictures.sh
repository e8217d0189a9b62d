#!/usr/bin/env bash
# The guide cannot fall behind its pages: every page of docs/pages.txt has its section in docs/guide.md with
# its picture, the guide shows no picture the list does not make, and scripts/screenshots.sh still makes each
# picture at the size of the one checked in, with a page on it (not a blank or single-coloured picture).
#   guide_pictures.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
export KORVEL_BUILD=$2
guide=$root/docs/guide.md
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

names=$(grep -v '^#' "$root/docs/pages.txt" | awk 'NF { print $1 }')
[ -n "$names" ] || { echo "FAIL: docs/pages.txt lists no page" >&2; exit 1; }
for name in $names; do
    grep -q "](pictures/$name.png)" "$guide" || fail "the guide has no section showing pictures/$name.png"
done
for shown in $(grep -o '](pictures/[^)]*\.png)' "$guide" | sed 's|](pictures/||; s|\.png)||'); do
    grep -qx "$shown" <<<"$names" || fail "the guide shows pictures/$shown.png, which docs/pages.txt does not list"
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$root/scripts/screenshots.sh" "$out" >/dev/null || fail "scripts/screenshots.sh failed"
for name in $names; do
    fresh=$out/$name.png checked=$root/docs/pictures/$name.png
    [ -f "$checked" ] || { fail "docs/pictures/$name.png is not checked in"; continue; }
    [ -f "$fresh" ] || { fail "the script made no picture of $name"; continue; }
    size=$(identify -format '%wx%h' "$fresh") want=$(identify -format '%wx%h' "$checked")
    [ "$size" = "$want" ] || fail "$name: the page now gives $size, the guide's picture is $want"
    # A page has text, borders and controls: far more than a handful of colours.
    for picture in "$fresh" "$checked"; do
        colours=$(identify -format '%k' "$picture")
        [ "$colours" -ge 32 ] || fail "$name: $picture is blank ($colours colours)"
    done
done
[ $failed -eq 0 ] && echo "every page of the guide has a current picture ($(wc -w <<<"$names") pages)"
exit $failed
