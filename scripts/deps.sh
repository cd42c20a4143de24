# Shared by test.sh and run.sh: the Debian packages of the build, and the build itself.
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev zlib1g-dev
  libxlsxwriter-dev libqrencode-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-serialport-dev poppler-utils zbar-tools fonts-wqy-zenhei qt6-translations-l10n
  libpq-dev postgresql unixodbc-dev tdsodbc odbc-postgresql xvfb xauth breeze-icon-theme qt6-svg-dev)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

configure_and_build() {
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build -j"$(nproc)"
}
