#!/usr/bin/env bash
# Installs, from Debian 12's packages, whatever the build and the tests still lack.
# A warm machine only pays for the dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6opengl6-dev libqt6sql6-sqlite
  qt6-svg-dev qt6-pdf-dev
  qt6-declarative-dev qt6-declarative-private-dev qt6-declarative-dev-tools
  qt6-quick3d-dev qt6-quick3d-dev-tools qt6-quick3d-assetimporters-plugin qt6-quicktimeline-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-quick3d qml6-module-quick3d-helpers qml6-module-quick3d-assetutils
  qml6-module-qtquick-shapes qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates
  qt6-shadertools-dev qt6-shader-baker qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev qt6-qpa-plugins qt6-image-formats-plugins
  libassimp-dev assimp-utils pybind11-dev python3-dev libglm-dev libsqlite3-dev sqlite3 zlib1g-dev
  libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libegl-dev mesa-vulkan-drivers libvulkan-dev
  fontconfig fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
