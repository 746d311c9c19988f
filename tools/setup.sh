# Shared by ./xlsb, ./test and .ci/run, which source it from the root of the tree.

# Installs those of the given Debian packages that are missing.
need_packages() {
  local package missing=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing ${missing[*]}" >&2
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  ((EUID == 0)) || apt=(sudo "${apt[@]}")
  "${apt[@]}" update >&2 </dev/null
  "${apt[@]}" install -y --no-install-recommends "$@" >&2 </dev/null
}

need_build_packages() {
  need_packages g++ cmake ninja-build pkg-config qtbase5-dev libtinyxml-dev libzip-dev libisal-dev \
    libgsf-1-dev libssl-dev libpugixml-dev libcli11-dev libgtest-dev libgmock-dev
}

need_clang() {
  need_packages clang libclang-rt-dev
}

# The folder that a preset builds into.
build_folder() {
  [[ $1 == release ]] && echo build || echo "build-$1"
}

# build PRESET [TARGET...]: says nothing when there is nothing to do, and leaves standard output alone.
build() {
  local preset=$1 folder
  shift
  folder=$(build_folder "$preset")
  [[ $preset == release ]] || need_clang
  if [[ ! -f $folder/build.ninja ]]; then
    echo "Building in $folder/" >&2
    cmake --preset "$preset" --log-level=WARNING >/dev/null
  fi

  if [[ -t 2 && ! $(ninja -C "$folder" -n "$@") =~ no\ work ]]; then
    ninja -C "$folder" "$@" >&2
  elif ! ninja -C "$folder" "$@" >"$folder/build.log" 2>&1; then
    cat "$folder/build.log" >&2
    return 1
  fi
}
