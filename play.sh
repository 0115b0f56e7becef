#!/usr/bin/env bash
# Installs what building and playing need (the groups play and fonts of
# scripts/packages.txt) where missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --play
exec build/dorvessa
