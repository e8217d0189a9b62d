#!/usr/bin/env bash
# Takes the guide's pictures: every page of docs/pages.txt on a new demo home, at 1024 x 768, with the
# page-shot tool (korvel_page_shot), saved small (256 colours) as <out>/<name>.png.
#   scripts/screenshots.sh [OUT] [NAME...]     OUT defaults to docs/pictures; NAMEs pick lines of the list
# Needs a build with the targets korvel-demo, korvel_page_shot and korvel_template (KORVEL_BUILD names the
# build folder, default build) and ImageMagick. A page that shows a message box fails the run.
#
# Adding a page to the guide (one line and one section):
#   1. add its line to docs/pages.txt: a picture name, the page's resource name, and optionally a script
#      that brings the page into the state to show (it runs in the page before the picture);
#   2. run scripts/screenshots.sh docs/pictures <name> and look at docs/pictures/<name>.png;
#   3. add its section to docs/guide.md with the picture as ![...](pictures/<name>.png): what the page is
#      for, how to use it, what its messages mean;
#   4. commit the line, the section and the picture. The test docs.guide_pictures (ctest) checks that every
#      page of the list has its section and that the script still makes a picture of the same size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEL_BUILD:-$root/build}
out=${1:-$root/docs/pictures}
shift || true
list=$root/docs/pages.txt

. "$root/scripts/env.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

for tool in "$build/tools/korvel-demo" "$build/tests/kit/korvel_page_shot"; do
    [ -x "$tool" ] || { echo "screenshots.sh: $tool is missing; build it first" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Nothing of the run may reach the user's data sources, settings or running Korvel.
export ODBCINI=$scratch/odbc.ini XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
    XDG_CACHE_HOME=$scratch/cache KORVEL_TEMPLATE_DIR=${KORVEL_TEMPLATE_DIR:-$build/template}
"$build/tools/korvel-demo" home "$scratch/home" >/dev/null
mkdir -p "$out"

failed=0
while read -r name page script; do
    case $name in '' | '#'*) continue ;; esac
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
        continue
    fi
    args=("$scratch/home" "$page" "$scratch/shot.png" 1024 768)
    [ -z "$script" ] || args+=("$script")
    if ! "$build/tests/kit/korvel_page_shot" "${args[@]}" >/dev/null 2>"$scratch/err"; then
        echo "screenshots.sh: $name ($page) failed:" >&2
        grep -v '^ \|^qt\.\|^$' "$scratch/err" >&2 || true
        failed=1
        continue
    fi
    if grep -q '^message box:' "$scratch/err"; then
        echo "screenshots.sh: $name ($page) showed a message box:" >&2
        grep '^message box:' "$scratch/err" >&2
        failed=1
    fi
    convert "$scratch/shot.png" -strip -dither None -colors 256 "PNG8:$out/$name.png"
    echo "$out/$name.png"
done <"$list"
exit $failed
