#!/usr/bin/env bash
# Installs every package the build, the tests and the program need (Debian 12).
# Idempotent: does nothing when everything is already installed.
set -euo pipefail

# libqt6opengl6-dev: Qt Charts' CMake package requires Qt6::OpenGL and Qt6::OpenGLWidgets,
# whose development files it holds. fontconfig and a font: text on the offscreen platform
# of the tests. xdg-utils: the desktop's "open" for web addresses. poppler-utils: the
# tests read the report's PDF files with pdfinfo, pdftotext, pdffonts and pdfimages.
# libgif-dev, libtiff-dev: the report's GIF and multi-page TIFF exports (Qt writes
# neither). The other report exports are read back in the tests by real clients:
# LibreOffice Writer (RTF, headless), Chromium (HTML, headless), ImageMagick and
# libtiff-tools (the pictures). librsvg2-bin: rsvg-convert renders the PNG icons at
# build time. The install tests check the installed tree and the Debian package with
# the desktop's and Debian's tools: desktop-file-utils, shared-mime-info, libxml2-utils
# (xmllint), libfile-mimeinfo-perl (mimetype, which xdg-mime asks outside a desktop
# session), libglib2.0-bin (gio), man-db, bash-completion, dpkg-dev (dpkg-shlibdeps for
# CPack) and lintian; locales (the German locale the number-format tests build);
# python3 (the strict CSV reader of the spectra test).
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev make clang-format git
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev libbenchmark-dev
  fontconfig fonts-dejavu-core xdg-utils
  poppler-utils libgif-dev libtiff-dev
  libreoffice-writer-nogui chromium imagemagick libtiff-tools
  librsvg2-bin desktop-file-utils shared-mime-info libxml2-utils libfile-mimeinfo-perl
  libglib2.0-bin man-db bash-completion dpkg-dev lintian locales python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
