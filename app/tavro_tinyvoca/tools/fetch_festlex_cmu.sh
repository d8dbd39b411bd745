#!/usr/bin/env bash
# Fetches Debian's festlex-cmu package (the CMU pronouncing dictionary in
# Festival's syllable form) with apt-get and unpacks it without installing
# it, so that Festival itself is never installed. Writes DEST/cmudict-0.4.out
# and DEST/copyright.
#
# Usage: fetch_festlex_cmu.sh DEST
set -euo pipefail
dest=${1:?usage: fetch_festlex_cmu.sh DEST}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download festlex-cmu >/dev/null)
dpkg-deb -x "$work"/festlex-cmu_*.deb "$work/unpacked"
mkdir -p "$dest"
cp "$work/unpacked/usr/share/festival/dicts/cmu/cmudict-0.4.out" "$dest/"
cp "$work/unpacked/usr/share/doc/festlex-cmu/copyright" "$dest/"
