#!/usr/bin/env bash
# Installs Zandrel for the current user, or removes it again.
#
#   scripts/install.sh [--prefix DIR] [--build-dir DIR]   install (builds first if needed)
#   scripts/install.sh --uninstall [--prefix DIR]          remove
#
# The default prefix is ~/.local/opt/zandrel: a folder of the user's own, so that
# log.dat beside the program stays writable. Installing also leaves what the first
# start needs: the hand-off file naming the installation folder, and the
# no-password lock record when the settings store has none.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${HOME}/.local/opt/zandrel"
build="$repo/build"
uninstall=0

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) [ $# -ge 2 ] || { usage >&2; exit 2; }; prefix="$2"; shift 2 ;;
    --prefix=*) prefix="${1#--prefix=}"; shift ;;
    --build-dir) [ $# -ge 2 ] || { usage >&2; exit 2; }; build="$2"; shift 2 ;;
    --build-dir=*) build="${1#--build-dir=}"; shift ;;
    --uninstall) uninstall=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "install.sh: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done
[ -n "$prefix" ] || { echo "install.sh: the prefix is empty" >&2; exit 2; }

# Absolute, without a trailing slash: the hand-off file names it as it is.
if [ "$uninstall" = 0 ]; then mkdir -p -- "$prefix"; fi
if [ -d "$prefix" ]; then
  prefix="$(cd -- "$prefix" && pwd -P)"
else
  case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac
  prefix="${prefix%/}"
fi
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac

config_home="${XDG_CONFIG_HOME:-$HOME/.config}"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
config_dir="$config_home/Zandrel"
store="$config_dir/Zandrel.conf"
handoff="$config_dir/ZandrelTemp.dat"
manifest="$prefix/.zandrel-installed"
# The no-password lock record (the marker "up_open!" with every code raised by 9).
no_password_record='~yhxynw*'

refresh_desktop() {
  if command -v update-mime-database >/dev/null 2>&1 && [ -d "$data_home/mime" ]; then
    timeout 30 update-mime-database "$data_home/mime" >/dev/null 2>&1 || true
  fi
  if command -v update-desktop-database >/dev/null 2>&1 && [ -d "$data_home/applications" ]; then
    timeout 30 update-desktop-database "$data_home/applications" >/dev/null 2>&1 || true
  fi
}

# Makes the settings store ready for a first start, keeping every other line of it:
# adds Access under [Settings] when the store has none (or an empty one), and drops
# "First" there so the next start records this installation folder and registers
# its own program with the desktop.
prepare_store() {
  mkdir -p -- "$config_dir"
  local has_access=0 has_section=0 in_settings=0 line
  if [ -f "$store" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      line="${line%$'\r'}"
      if [[ $line =~ ^[[:space:]]*\[(.*)\][[:space:]]*$ ]]; then
        in_settings=0
        if [ "${BASH_REMATCH[1]}" = "Settings" ]; then in_settings=1; has_section=1; fi
      elif [ "$in_settings" = 1 ] && [[ $line =~ ^[[:space:]]*Access[[:space:]]*=[[:space:]]*([^[:space:]].*)$ ]]; then
        has_access=1
      fi
    done <"$store"
  fi

  local tmp
  tmp="$(mktemp "$config_dir/.Zandrel.conf.XXXXXX")"
  trap 'rm -f -- "$tmp"' EXIT
  {
    if [ -f "$store" ]; then
      in_settings=0
      while IFS= read -r line || [ -n "$line" ]; do
        line="${line%$'\r'}"
        if [[ $line =~ ^[[:space:]]*\[(.*)\][[:space:]]*$ ]]; then
          in_settings=0
          printf '%s\n' "$line"
          if [ "${BASH_REMATCH[1]}" = "Settings" ]; then
            in_settings=1
            if [ "$has_access" = 0 ]; then
              printf 'Access=%s\n' "$no_password_record"
              has_access=1
            fi
          fi
          continue
        fi
        if [ "$in_settings" = 1 ]; then
          [[ $line =~ ^[[:space:]]*First[[:space:]]*= ]] && continue
          # An empty record reads as none; the one written above replaces it.
          [[ $line =~ ^[[:space:]]*Access[[:space:]]*=[[:space:]]*$ ]] && continue
        fi
        printf '%s\n' "$line"
      done <"$store"
    fi
    if [ "$has_section" = 0 ]; then
      if [ -s "$store" ]; then printf '\n'; fi
      printf '[Settings]\nAccess=%s\n' "$no_password_record"
    fi
  } >"$tmp"
  if [ -f "$store" ]; then chmod --reference="$store" "$tmp"; else chmod 600 "$tmp"; fi
  mv -f -- "$tmp" "$store"
  trap - EXIT
}

if [ "$uninstall" = 1 ]; then
  if [ -f "$manifest" ]; then
    while IFS= read -r f || [ -n "$f" ]; do
      # Only files inside the prefix, whatever the list says.
      case "$f" in */../*) ;; "$prefix"/*) rm -f -- "$f" ;; esac
    done <"$manifest"
  else
    for f in zandrel zandrel-cli help.htm zandrel.png zandrel.svg; do rm -f -- "$prefix/$f"; done
  fi
  rm -f -- "$manifest"
  rmdir -- "$prefix" 2>/dev/null || echo "Kept $prefix: it holds files that were not installed (log.dat?)."
  rm -f -- "$data_home/applications/zandrel.desktop" "$data_home/mime/packages/zandrel.xml"
  # A hand-off file that no start has read yet belongs to this installation too.
  rm -f -- "$handoff"
  refresh_desktop
  echo "Zandrel removed from $prefix. The settings in $store were kept."
  exit 0
fi

if [ ! -x "$build/zandrel" ]; then
  "$repo/scripts/build.sh" "$build" -DZANDREL_BUILD_TESTS=OFF -DZANDREL_BUILD_BENCH=OFF
fi
cmake --install "$build" --prefix "$prefix" >/dev/null
# What cmake installed, so that --uninstall removes exactly that.
cp -- "$build/install_manifest.txt" "$manifest"

prepare_store
# The first line names the installation folder; the program reads up to CR LF.
printf '%s\r\n' "$prefix" >"$handoff"

echo "Zandrel installed in $prefix"
