#!/bin/sh
# Sets up a Debian 12 machine for Lumivox and builds it.
#   tools/lumivox-setup.sh run   install what is missing, build, start the authoring program
#   tools/lumivox-setup.sh test  install what is missing, build (asan), run every test
set -eu

cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build g++ clang pkg-config
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth twm xfonts-base
qt6-base-dev qt6-webengine-dev qt6-svg-dev qt6-image-formats-plugins qt6-l10n-tools
qt6-translations-l10n qt6-base-private-dev
libsqlite3-dev libfontconfig-dev libpixman-1-dev libjpeg62-turbo-dev libtiff-dev zlib1g-dev libpng-dev
nlohmann-json3-dev libcurl4-openssl-dev libsdl2-dev libsndfile1-dev libmpg123-dev libsoxr-dev
libxmp-dev libfluidsynth-dev timgm6mb-soundfont
libunwind-dev libdw-dev libdw1 libcurl4 libtiff6
tango-icon-theme python3 desktop-file-utils"

install_missing() {
    missing=""
    for p in $PACKAGES; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        case "$status" in
            *"install ok installed"*) ;;
            *) missing="$missing $p" ;;
        esac
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "$0: missing packages:$missing" >&2
            echo "$0: run this as root, or install sudo and give this user the right to use it" >&2
            exit 1
        fi
        SUDO="sudo"
    fi
    $SUDO apt-get update -qq
    # Passed through env: sudo drops the caller's environment, and apt must
    # not stop to ask questions.
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

case "${1:-}" in
    run)
        install_missing
        cmake --preset default
        cmake --build --preset default
        # Further arguments go to the program (a project file to open).
        shift
        exec build/default/wizard/LumivoxWizard "$@"
        ;;
    test)
        install_missing
        cmake --preset asan -DLUMIVOX_WERROR=ON
        cmake --build --preset asan
        export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
        export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
        ctest --preset asan
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
