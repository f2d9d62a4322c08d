#!/usr/bin/env bash
# Lets apt fetch Debian's source packages (apt-get source), for the Windows builds of Qt and of
# grading's libraries from Debian's own sources: adds deb-src entries for the archive and suites
# that the machine's deb entries name, where there are none yet. Quick when they are there.
set -euo pipefail

grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# Debian 12 lists its archive in debian.sources; older or hand-made systems in one-line
# sources.list entries.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    echo "Adding Debian's source packages to apt: /etc/apt/sources.list.d/mivora-deb-src.sources" >&2
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${as_root[@]}" tee /etc/apt/sources.list.d/mivora-deb-src.sources >/dev/null
else
    echo "Adding Debian's source packages to apt: /etc/apt/sources.list.d/mivora-deb-src.list" >&2
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
        "${as_root[@]}" tee /etc/apt/sources.list.d/mivora-deb-src.list >/dev/null
fi
"${as_root[@]}" apt-get update -qq
