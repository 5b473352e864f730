#!/usr/bin/env bash
# Installs what Ombrelis needs to build, run and test on Debian 12, if it is missing.
set -euo pipefail
paquets=(build-essential cmake qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libexpat1-dev libgl-dev
         fonts-liberation fonts-dejavu-core sqlite3 xvfb xauth poppler-utils qt6-translations-l10n
         libcurl4-openssl-dev openssl)
manquants=()
for p in "${paquets[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
