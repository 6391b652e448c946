# Sourced by ./run and ./test: installs the Debian packages the build needs (only those
# missing) and configures a CMake build folder.

KES_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
    libqt5serialport5-dev libqt5serialbus5-dev libqt5svg5-dev libqt5gamepad5-dev
    libqt5opengl5-dev libqwt-qt5-dev qttranslations5-l10n
    fonts-roboto-unhinted libxml2-utils zlib1g-dev
    # the FFT worker's real transform
    libkissfft-dev
    # Hangul: Roboto has none, and a fresh Debian desktop may have no Korean font at all
    fonts-nanum
    # compiler cache: a fresh clone on the same machine reuses what was built before
    ccache
)

kes_install_packages() {
    local missing=()
    local pkg
    for pkg in "${KES_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Paths inside the source tree are hashed relative to it, so another clone of the project
# (CI's fresh checkout, a second work tree) hits the same cache entries; the cache is bounded.
kes_ccache_env() {
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=1
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}"
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
}

# kes_configure <build folder> [cmake options...]
kes_configure() {
    local dir=$1
    shift
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        kes_ccache_env
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@"
}

kes_jobs() {
    nproc 2>/dev/null || echo 2
}
