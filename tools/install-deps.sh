#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, and nothing that is already there.
# Works as root, or as an ordinary user through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc qt6-translations-l10n
  libsqlite3-dev sqlite3
  libcurl4-openssl-dev libxlsxwriter-dev libqrencode-dev
  unixodbc unixodbc-dev odbcinst tdsodbc libsqliteodbc
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-aiosmtpd python3-pyftpdlib openssl
  cron
  fonts-dejavu-core fonts-lato
  poppler-utils unrtf
  zbar-tools unzip
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
