#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Korvel needs (Debian 12).
set -euo pipefail

packages=(
    # build
    cmake g++ make pkgconf
    qt6-base-dev qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev qt6-multimedia-dev
    libqt6webenginecore6-bin libgl-dev
    unixodbc-dev libgtest-dev googletest libsqlite3-dev binutils
    # export and import: CSV and spreadsheet files (the tests unzip the workbook to look inside)
    libcsv-dev libxlsxwriter-dev unzip
    # run: the ODBC driver manager, its installer library and the SQLite driver
    unixodbc odbcinst libsqliteodbc sqlite3
    fonts-dejavu-core
    # the icon rendered from its drawing, and the compressed manual page
    librsvg2-bin gzip
    # the installation's checks: desktop entry, metainfo and manual page validators, the Debian package
    desktop-file-utils appstream man-db dpkg-dev file
    # the TIFF and Targa loaders of the measurement photos
    qt6-image-formats-plugins
    # tests and looking at the program
    xvfb xauth imagemagick poppler-utils xdotool
    # real mouse and key events for the tests on an X display
    libxtst-dev libx11-dev
)

# The page-script tests run under Node's test runner; a machine that has no node gets Debian's.
command -v node >/dev/null 2>&1 || packages+=(nodejs)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
