#!/usr/bin/env bash
# Unpacks a cache tarball of the Windows build (../shared/windows/*-mingw64.tar.xz) into FOLDER,
# replacing the TOP folder that it holds, where the tarball is there and its SHA-256 is SHA256.
# Exits with 1, changing nothing, where it is not.
#   unpack_cache.sh TARBALL SHA256 FOLDER TOP
set -euo pipefail
tarball=$1 sha256=$2 folder=$3 top=$4

[ -f "$tarball" ] || exit 1
if ! echo "$sha256  $tarball" | sha256sum --check --status; then
    echo "$tarball is not the expected build; building from source instead" >&2
    exit 1
fi
rm -rf "${folder:?}/$top"
mkdir -p "$folder"
# Dated now, not as packed: what was built against the files they replace is built again.
tar -xJf "$tarball" -C "$folder" --touch
