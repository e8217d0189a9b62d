#!/usr/bin/env bash
# The installation checks that CTest runs (tests/install/CMakeLists.txt gives the environment):
#   install_checks.sh tree | desktop | command_line | start | package
set -uo pipefail

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
    failed=$((failed + 1))
    echo "FAIL: $*" >&2
}
# check DESCRIPTION COMMAND...: one check, passed when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass; else fail "$what"; fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

app_id=org.korvel.Korvel
# The display server and the program a check starts; nothing of a check outlives it (CTest waits for every
# process that holds its output).
xvfb=
program=
trap 'kill $xvfb $program 2>/dev/null' EXIT
prefix=$KORVEL_PREFIX
scratch=$KORVEL_SCRATCH/$1
rm -rf "$scratch"
mkdir -p "$scratch"

# The files an installation holds, relative to its prefix.
installed_files() {
    local datadir=$KORVEL_DATADIR
    printf '%s\n' \
        "$KORVEL_BINDIR/korvel" \
        "$KORVEL_BINDIR/cradlekit-setup" \
        "$KORVEL_LIBDIR/libCradlekit.so" \
        "$datadir/korvel/template/res/LumoraDB.mdb" \
        "$datadir/korvel/template/images/not.jpg" \
        "$datadir/applications/$app_id.desktop" \
        "$datadir/icons/hicolor/scalable/apps/$app_id.svg" \
        "$datadir/icons/hicolor/48x48/apps/$app_id.png" \
        "$datadir/icons/hicolor/128x128/apps/$app_id.png" \
        "$datadir/icons/hicolor/256x256/apps/$app_id.png" \
        "$datadir/metainfo/$app_id.metainfo.xml" \
        "$KORVEL_MANDIR/man1/korvel.1.gz"
}

# A private environment for one program run: its own data, settings, data sources and instance socket.
private_environment() { # folder
    export XDG_DATA_HOME=$1/data XDG_CONFIG_HOME=$1/config XDG_RUNTIME_DIR=$1/runtime
    export ODBCINI=$1/odbc.ini KORVEL_IPC_NAME="korvel-install-check-$$"
    unset KORVEL_TEMPLATE_DIR
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/Korvel" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The tip of the day would stand over the start page the checks look at.
    printf '[Software]\nMicrosoft\\windows\\CurrentVersion\\LumoraKey15\\ShowTip=0\n' \
        >"$XDG_CONFIG_HOME/Korvel/registry.ini"
}

# Answers what `korvel --state` says within SECONDS, or nothing.
wait_for_state() { # korvel seconds
    local state deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        state=$("$1" --state 2>/dev/null) && { echo "$state"; return 0; }
        sleep 0.5
    done
    return 1
}

# Waits until the command succeeds, for at most SECONDS.
wait_until() { # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.5
    done
}

# Asks the running program to exit and answers whether it ended well within a minute.
end_program() { # korvel
    [ "$("$1" --command 32772)" = ok ] || return 1
    local deadline=$((SECONDS + 60))
    while kill -0 "$program" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.5
    done
    wait "$program"
}

has_one_user() { # database
    [ "$(sqlite3 "$1" "SELECT COUNT(*) FROM UserDB" 2>/dev/null)" = 1 ]
}

check_tree() {
    rm -rf "$prefix"
    if ! "$CMAKE_COMMAND" --install "$KORVEL_BUILD_DIR" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log" >&2
        fail "cmake --install into $prefix"
        return
    fi
    pass
    while read -r file; do
        check "installed: $file" test -f "$prefix/$file"
    done < <(installed_files)
    check "korvel is executable" test -x "$prefix/$KORVEL_BINDIR/korvel"
    for size in 48 128 256; do
        check "the $size px icon is $size x $size" \
            test "$(identify -format '%wx%h' "$prefix/$KORVEL_DATADIR/icons/hicolor/${size}x$size/apps/$app_id.png")" = "${size}x$size"
    done
    # The installed setup finds the installed library, not the build tree's.
    local library
    library=$(ldd "$prefix/$KORVEL_BINDIR/cradlekit-setup" | awk '$1 == "libCradlekit.so" { print $3 }')
    check "cradlekit-setup loads libCradlekit.so from the prefix ($library)" \
        test "$(realpath -m "$library")" = "$(realpath "$prefix/$KORVEL_LIBDIR/libCradlekit.so")"
}

# The options of the README's table, one a line ("--home", "/ShellMin", "-ShellMin", ...).
readme_options() {
    sed -n '/^## Running/,/^## /p' "$KORVEL_SOURCE_DIR/README.md" | grep '^| `' | grep -o '`[-/][^` ]*' | tr -d '`'
}

check_desktop() {
    local entry=$prefix/$KORVEL_DATADIR/applications/$app_id.desktop
    local metainfo=$prefix/$KORVEL_DATADIR/metainfo/$app_id.metainfo.xml
    check "desktop-file-validate $entry" desktop-file-validate "$entry"
    check "the entry starts korvel" grep -qx 'Exec=korvel' "$entry"
    check "the entry is named Korvel" grep -qx 'Name=Korvel' "$entry"
    check "the entry's icon is the installed one" grep -qx "Icon=$app_id" "$entry"
    check "the entry is filed under sports" grep -qx 'Categories=.*Sports;.*' "$entry"
    check "appstreamcli validate $metainfo" appstreamcli validate --no-net "$metainfo"
    check "the metainfo launches the installed entry" \
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
    check "the metainfo names a screenshot" grep -q '<image>https://[^<]*\.png</image>' "$metainfo"
    check "the metainfo's release is the program's version" grep -q "<release version=\"$KORVEL_VERSION\"" "$metainfo"

    # The manual page renders without warnings and describes every option of the README's table.
    local page=$prefix/$KORVEL_MANDIR/man1/korvel.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$page" >"$scratch/korvel.1.txt" 2>"$scratch/man.log"
    check "man renders korvel.1 without warnings" test ! -s "$scratch/man.log"
    "$prefix/$KORVEL_BINDIR/korvel" --help >"$scratch/help.txt"
    local options
    options=$(readme_options)
    check "the README's table lists options" test "$(wc -l <<<"$options")" -ge 5
    while read -r option; do
        check "korvel --help names $option" grep -qF -- "$option" "$scratch/help.txt"
        check "the manual page names $option" grep -qF -- "$option" "$scratch/korvel.1.txt"
    done <<<"$options"
}

check_command_line() {
    # A program that takes a word for something else would start and run: each call has a minute.
    korvel() { timeout 60 "$prefix/$KORVEL_BINDIR/korvel" "$@"; }
    private_environment "$scratch"
    cd "$scratch"
    # Help and version need no display at all.
    local out
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$prefix/$KORVEL_BINDIR/korvel" --help)
    check "--help succeeds without a display" test $? -eq 0
    check "--help starts with the usage" grep -q '^usage: korvel' <<<"$out"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$prefix/$KORVEL_BINDIR/korvel" --version)
    check "--version prints the project's version" test "$out" = "korvel $KORVEL_VERSION"
    check "-h is --help" test "$(QT_QPA_PLATFORM=offscreen korvel -h)" = "$(korvel --help)"

    # Unknown options: one line on the error output, nothing else, a non-zero exit, and no start.
    local arguments code
    for arguments in "--bogus" "-x" "--shellmin=1" "--ShellMin" "--home" "/ShellMin --nope"; do
        # shellcheck disable=SC2086 # the case's words are the arguments
        QT_QPA_PLATFORM=offscreen korvel $arguments >"$scratch/out.txt" 2>"$scratch/err.txt"
        code=$?
        check "korvel $arguments is refused (exit $code)" test "$code" -eq 2
        check "korvel $arguments prints nothing on its output" test ! -s "$scratch/out.txt"
        check "korvel $arguments says why in one line" test "$(wc -l <"$scratch/err.txt")" -eq 1
        check "korvel $arguments names the option" grep -q "korvel: .*${arguments##* }" "$scratch/err.txt"
    done
    check "a refused start made no home" test -z "$(ls -A "$XDG_DATA_HOME")"
}

# Rows of a screenshot in which at least PERCENT of the pixels have COLOUR, as "row percent" lines.
rows_of_colour() { # image colour percent
    convert "$1" -fill white +opaque "$2" -fill black -opaque "$2" -negate -colorspace gray \
        -scale "1x$(identify -format %h "$1")!" -depth 8 txt:- |
        awk -F'[,:() ]+' -v want="$3" 'NR > 1 { p = $4 * 100 / 255; if (p >= want) print $2, int(p) }'
}

# Pixels of an image that have COLOUR.
pixels_of_colour() { # image colour
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Takes a screenshot and answers whether it shows the start page: a banner in the program's blue across
# the window (at least 40% of each of its rows: a narrow window wraps the tagline into the banner), the
# cards' light blue headers and their white below it.
shows_start_page() { # screenshot
    # The program's own window (without a window manager it keeps its first size), else the screen.
    local window
    window=$(xdotool search --name '^ Korvel$' 2>/dev/null | head -1)
    import -window "${window:-root}" -display "$DISPLAY" "$1" || return 1
    local banner
    banner=$(rows_of_colour "$1" '#336699' 40 | wc -l)
    [ "$banner" -ge 60 ] && [ "$banner" -le 200 ] &&
        [ "$(pixels_of_colour "$1" '#dbe6f1')" -ge 20000 ] && [ "$(pixels_of_colour "$1" white)" -ge 100000 ]
}

check_start() {
    local korvel=$prefix/$KORVEL_BINDIR/korvel
    private_environment "$scratch"
    mkdir -p "$scratch/work"
    cd "$scratch/work" # a working directory without a database

    # A display of its own; Xvfb picks a free number and tells it.
    local display_fifo=$scratch/display
    mkfifo "$display_fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_fifo" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    local number
    read -r -t 30 number <"$display_fifo"
    check "Xvfb started" test -n "$number"
    export DISPLAY=:$number
    unset QT_QPA_PLATFORM

    "$korvel" >"$scratch/korvel.log" 2>&1 &
    program=$!
    local home=$XDG_DATA_HOME/Korvel
    check "the installed korvel shows its window" test "$(wait_for_state "$korvel" 120)" = maximized
    check "the empty data folder was seeded from the installation" \
        cmp -s "$home/images/not.jpg" "$prefix/$KORVEL_DATADIR/korvel/template/images/not.jpg"
    check "the data source names the seeded database" grep -qx "Database *= *$home/res/LumoraDB.mdb" "$ODBCINI"
    # The start page's load creates the default user of an empty user table.
    check "the start page made the default user" wait_until 60 has_one_user "$home/res/LumoraDB.mdb"
    # The page may still be painting: the screen is looked at until it shows the page, for half a minute.
    wait_until 30 shows_start_page "$scratch/start.png"
    local banner
    banner=$(rows_of_colour "$scratch/start.png" '#336699' 40 | wc -l)
    check "the screenshot shows the start page's banner ($banner rows)" test "$banner" -ge 60 -a "$banner" -le 200
    check "the screenshot shows the start page's card headers" \
        test "$(pixels_of_colour "$scratch/start.png" '#dbe6f1')" -ge 20000
    check "the screenshot shows the start page's white cards" \
        test "$(pixels_of_colour "$scratch/start.png" white)" -ge 100000

    check "korvel --command 32772 ends it" end_program "$korvel"
}

check_package() {
    if ! "$CPACK_COMMAND" --config "$KORVEL_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        fail "cpack -G DEB"
        return
    fi
    pass
    local deb
    deb=$(ls "$scratch"/korvel_"$KORVEL_VERSION"_*.deb 2>/dev/null | head -n 1)
    check "the package is korvel_${KORVEL_VERSION}_<arch>.deb" test -n "$deb"
    [ -n "$deb" ] || return

    dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' >"$scratch/contents.txt"
    local package_prefix=usr
    while read -r file; do
        check "the package holds $file" grep -qx "$package_prefix/$file" "$scratch/contents.txt"
    done < <(KORVEL_LIBDIR=lib installed_files)

    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    # From the linked libraries, and what is only loaded at run time.
    for dependency in libqt6webenginewidgets6 libodbc2 libodbcinst2 libsqliteodbc odbcinst libqt6webenginecore6-bin; do
        check "the package depends on $dependency" grep -qE "(^|, )$dependency( |,|$)" <<<"$depends"
    done
    check "the package's version is the project's" test "$(dpkg-deb -f "$deb" Version)" = "$KORVEL_VERSION"

    # Unpacked into a root of its own, the program runs and seeds a home from the package's template.
    dpkg-deb -x "$deb" "$scratch/root"
    check "the unpacked korvel runs" test "$("$scratch/root/usr/bin/korvel" --version)" = "korvel $KORVEL_VERSION"
    private_environment "$scratch"
    export QT_QPA_PLATFORM=offscreen
    "$scratch/root/usr/bin/korvel" --home "$scratch/home" -ShellMin >"$scratch/korvel.log" 2>&1 &
    program=$!
    check "the unpacked korvel starts hidden" test "$(wait_for_state "$scratch/root/usr/bin/korvel" 120)" = hidden
    # Nothing but the package's template is within reach of the unpacked program.
    local foods
    foods=$(sqlite3 "$scratch/root/usr/share/korvel/template/res/LumoraDB.mdb" "SELECT COUNT(*) FROM USDADB")
    check "its home was seeded from the package's template" \
        test "$(sqlite3 "$scratch/home/res/LumoraDB.mdb" "SELECT COUNT(*) FROM USDADB")" = "$foods" -a "$foods" -gt 0
    check "korvel --command 32772 ends it" end_program "$scratch/root/usr/bin/korvel"
}

case $1 in
tree) check_tree ;;
desktop) check_desktop ;;
command_line) check_command_line ;;
start) check_start ;;
package) check_package ;;
*)
    echo "usage: install_checks.sh tree | desktop | command_line | start | package" >&2
    exit 2
    ;;
esac
finish
