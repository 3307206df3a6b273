# Shared by scripts/run and scripts/test: install what is missing, build, start a virtual display.
# shellcheck shell=bash

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the build, the game and the tests use, all from Debian 12.
MURK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libglfw3-dev libglew-dev libglm-dev libstb-dev libtinyobjloader-dev libinih-dev libx11-dev
  libbullet-dev libopenal-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 x11-utils xdotool
  lame sox fonts-dejavu-core
  binutils groff-base # the package test reads the game's sections and formats its manual page
  appstream desktop-file-utils # and validates its AppStream metainfo and desktop entry
  python3 # the layers tests run tools/check-includes and tools/check-statics
)

murk_log() { printf '[murkhollow] %s\n' "$*" >&2; }

murk_install_missing() {
  local missing=()
  local p
  for p in "${MURK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  murk_log "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# murk_build DIR BUILD_TYPE [cmake -D args...] [--target TARGET...]
murk_build() {
  local dir="$1" type="$2"
  shift 2
  local configure=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      targets=("$@")
      break
    fi
    configure+=("$1")
    shift
  done
  cmake -S "$REPO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${configure[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}

MURK_XVFB_PIDS=()

# Starts Xvfb on a free display and sets MURK_NEW_DISPLAY to its name; all are stopped at exit.
# Xvfb picks the number itself (-displayfd) and reports it once it accepts clients: choosing
# a free number here would race with other scripts starting displays at the same moment.
murk_new_xvfb() {
  local ready
  ready="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  MURK_XVFB_PIDS+=($!)
  trap 'kill "${MURK_XVFB_PIDS[@]}" 2>/dev/null' EXIT
  local i
  for i in $(seq 1 100); do
    [ -s "$ready" ] && break
    sleep 0.1
  done
  MURK_NEW_DISPLAY=":$(tr -d '[:space:]' <"$ready")"
  rm -f "$ready"
  if [ "$MURK_NEW_DISPLAY" = ":" ]; then
    murk_log "Xvfb did not start"
    return 1
  fi
}

# Starts Xvfb when there is no display; sets DISPLAY.
murk_start_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  murk_new_xvfb
  export DISPLAY="$MURK_NEW_DISPLAY"
}

# Two virtual displays of their own for the games end-to-end tests run: a game grabs its
# display's pointer, so two games at once need a display each (tests/support/GameDisplay.h).
murk_start_game_displays() {
  local first
  murk_new_xvfb
  first="$MURK_NEW_DISPLAY"
  murk_new_xvfb
  export MURK_GAME_DISPLAYS="$first $MURK_NEW_DISPLAY"
}

# Software OpenGL settings for reproducible runs under Xvfb.
murk_software_gl() {
  export LIBGL_ALWAYS_SOFTWARE=true GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
  export MESA_SHADER_CACHE_DIR="$1/mesa-cache"
}
