#!/usr/bin/env bash
# Registers Plovik with the desktop for the current user: its .desktop file
# (the three URL schemes and the shortcut actions) in the applications folder,
# its icon (a PNG of the generated art, when given), the schemes' default
# handler, and the desktop database.
#   scripts/install-desktop-entry.sh /absolute/path/to/plovik [icon.png]
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:?usage: $0 /absolute/path/to/plovik}
case "$exe" in
  /*) ;;
  *) echo "the path of plovik must be absolute: $exe" >&2; exit 2 ;;
esac
# The path goes into Exec= lines: refuse what the desktop would read as quoting or field codes.
if [[ "$exe" == *[\"\`\$\\%$'\n']* ]]; then
  echo "the path of plovik holds characters a .desktop file cannot carry: $exe" >&2
  exit 2
fi

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
apps_dir="$data_home/applications"
mkdir -p "$apps_dir"

entry="$apps_dir/plovik.desktop"
tmp=$(mktemp "$apps_dir/.plovik.desktop.XXXXXX")
# Quoted only where the desktop needs it: older openers (xdg-open without a
# desktop environment) take the first word of Exec as it stands.
exec_field=$exe
if [[ "$exe" =~ [[:space:]\'\<\>~\|\&\;\*\?#\(\)] ]]; then
  exec_field="\"$exe\""
fi
# "&" and "|" mean something to sed's replacement.
sed_escape() { local text=${1//&/\\&}; printf '%s' "${text//|/\\|}"; }
sed -e "s|@PLOVIK_EXEC_FIELD@|$(sed_escape "$exec_field")|g" -e "s|@PLOVIK_EXEC@|$(sed_escape "$exe")|g" \
  resources/desktop/plovik.desktop > "$tmp"
chmod 644 "$tmp"
mv -f "$tmp" "$entry"
icon=${2:-}
if [ -n "$icon" ]; then
  icon_dir="$data_home/icons/hicolor/128x128/apps"
  mkdir -p "$icon_dir"
  install -m 644 "$icon" "$icon_dir/plovik.png"
fi

if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$apps_dir" || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  for scheme in plovik3 plovik-x-callback plovik3-get-snippets-xc; do
    xdg-mime default plovik.desktop "x-scheme-handler/$scheme" || true
  done
fi
echo "Registered $entry"
