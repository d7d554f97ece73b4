# Installs the Debian packages named as arguments that are not installed yet.
install_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# console-data brings the PC font that /P draws with; gettext's msgfmt
# compiles the Turkish catalogue (its xgettext and msgcmp check it).
BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config libsodium-dev libncurses-dev libpng-dev zlib1g-dev console-data
  gettext)
# chromium, nlohmann-json3-dev and libcpp-httplib-dev: the web page of /H is
# tested in headless Chromium, driven through its DevTools protocol in JSON,
# the page served over HTTP. strace stops a run at a chosen system call to
# deliver a signal there. libc-l10n holds the system's Turkish error texts
# that the messages in Turkish quote. /D is tested in DOSBox under Xvfb, its
# window's keys typed by xdotool and its screen taken by ImageMagick's
# import. ansilove draws the text-art files of /X, compared with /P's
# pictures; python3-pyte, a terminal emulator, shows ANSI art as /U reads it.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libunicorn-dev tmux groff-base chromium nlohmann-json3-dev
  libcpp-httplib-dev strace libc-l10n dosbox xvfb xdotool imagemagick ansilove python3-pyte)
# CI's extra runs: the libFuzzer target (clang and its fuzzer runtime) and
# bench/paired.sh (its peers: netpbm's pnmtopng, zopfli's zopflipng; locales
# for the Turkish user's figure).
FUZZ_AND_BENCH_PACKAGES=(clang libclang-rt-dev netpbm zopfli locales)
# CI's Debian package: dpkg-shlibdeps finds its dependencies, lintian checks it.
PACKAGE_PACKAGES=(dpkg-dev lintian)
