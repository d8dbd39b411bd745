#!/usr/bin/env bash
# Installs the reference BPE implementation that the tokenizer comparison test
# uses, at a pinned version, into the folder given (default .deps/npm-tokenizers).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
dest=${1:-$root/.deps/npm-tokenizers}
pkg=@huggingface/tokenizers@0.2.0
[ -f "$dest/.installed-0.2.0" ] && exit 0
mkdir -p "$dest"
(cd "$dest" && npm install --no-save --no-package-lock --ignore-scripts --silent "$pkg")
touch "$dest/.installed-0.2.0"
