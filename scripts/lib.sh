# Shared by scripts/test and scripts/run (sourced, not run): the Debian packages the project
# needs, and the step that installs the missing ones.

# Debian packages the build, the tests and the editor need. Add new ones here.
PACKAGES=(
  cmake g++ make pkg-config
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libisal-dev
  # An independent reader and writer of picture files for the file tests (icons, photos
  # with an Exif orientation).
  python3-pil
  # The desktop front end and its tests: Qt 6 Widgets and SVG, the OpenGL headers Qt's CMake
  # files ask for, a font for offscreen rendering, and an X server with a pointer driver.
  qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core
  xvfb xauth xdotool
  # The desktop files' validators and the Debian package's tools (cpack, dpkg-shlibdeps).
  desktop-file-utils appstream dpkg-dev file
)

# xan_install_missing_packages NAME: installs the packages that are not installed yet
# (through sudo when not root); NAME prefixes its messages.
xan_install_missing_packages() {
  local name=$1
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "$name: no dpkg here; make sure these are installed: ${PACKAGES[*]}" >&2
    return 0
  fi
  local missing=() package
  for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if ((EUID != 0)); then
    sudo=(sudo)
  fi
  echo "$name: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
