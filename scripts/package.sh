#!/usr/bin/env bash
# Builds the Debian package dist/zandrel_<version>_<arch>.deb and checks it:
# lintian (no errors), desktop-file-validate and appstreamcli validate on the
# files it installs, and the man pages through man.
#
#   bash scripts/package.sh [--no-checks]
#
# Installs what the build and the checks need first, as scripts/deps.sh does.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"

checks=1
case "${1:-}" in
  --no-checks) checks=0 ;;
  "") ;;
  *) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac

scripts/deps.sh
# What only packaging and its checks need.
pkg_tools=(debhelper dpkg-dev fakeroot lintian librsvg2-bin appstream man-db desktop-file-utils)
missing=()
for p in "${pkg_tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

version="$(sed -n 's/^project(Zandrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
changelog_version="$(dpkg-parsechangelog -l debian/changelog -S Version)"
if [ "$version" != "$changelog_version" ]; then
  echo "package.sh: CMakeLists.txt says $version, debian/changelog says $changelog_version" >&2
  exit 1
fi
arch="$(dpkg --print-architecture)"
deb="zandrel_${version}_${arch}.deb"

# Built from a copy, so the work tree gets no build leftovers.
work="$(mktemp -d)"
trap 'rm -rf -- "$work"' EXIT
src="$work/zandrel-$version"
mkdir -p "$src"
cp -a CMakeLists.txt src resources packaging debian "$src/"

# A compiler launcher such as ccache, when the caller uses one, serves the copy too.
if [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=1
fi
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc --no-pre-clean >"$work/build.log" 2>&1) || {
  tail -n 40 "$work/build.log" >&2
  echo "package.sh: the package build failed (log above)" >&2
  exit 1
}
mkdir -p dist
mv -f -- "$work/$deb" "dist/$deb"
echo "Built dist/$deb"

[ "$checks" = 1 ] || exit 0

status=0
echo "lintian:"
if ! lintian --fail-on error --suppress-tags-from-file /dev/null "dist/$deb"; then
  echo "package.sh: lintian reports errors" >&2
  status=1
fi

root="$work/root"
dpkg-deb -x "dist/$deb" "$root"
for f in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" || { echo "package.sh: desktop-file-validate fails on ${f#$root}" >&2; status=1; }
done
for f in "$root"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$f" || { echo "package.sh: appstreamcli fails on ${f#$root}" >&2; status=1; }
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
  if ! out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || [ -n "$out" ]; then
    echo "package.sh: man reports problems in ${page#$root}: $out" >&2
    status=1
  fi
done
for need in usr/lib/zandrel/zandrel usr/lib/zandrel/zandrel-cli usr/lib/zandrel/help.htm \
  usr/lib/zandrel/zandrel.png usr/lib/zandrel/installed-by-package usr/bin/zandrel usr/bin/zandrel-cli \
  usr/share/mime/packages/zandrel.xml usr/share/icons/hicolor/scalable/apps/zandrel.svg \
  usr/share/icons/hicolor/48x48/apps/zandrel.png usr/share/bash-completion/completions/zandrel-cli \
  usr/share/doc/zandrel/copyright usr/share/doc/zandrel/changelog.gz; do
  [ -e "$root/$need" ] || [ -L "$root/$need" ] || { echo "package.sh: /$need is missing" >&2; status=1; }
done
if [ "$status" = 0 ]; then echo "All package checks passed."; fi
exit "$status"
