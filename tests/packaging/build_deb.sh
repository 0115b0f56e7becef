#!/usr/bin/env bash
# Builds the Debian package the way Debian builds packages, with
# dpkg-buildpackage and the rules in debian/, from a copy of the source tree
# under <scratch>, so that neither the source tree nor its parent directory
# is touched: the .deb files, .buildinfo and .changes land in <scratch>/.
#
#   build_deb.sh <source dir> <binary dir> <scratch>
set -euo pipefail

source_dir=$(realpath "$1") binary_dir=$(realpath -m "$2") scratch=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}
tree=$scratch/dorvessa-$upstream
rm -rf "$scratch"
mkdir -p "$tree"

# The sources without version control, build directories or what an earlier
# dpkg-buildpackage in the source tree left behind.
excludes=(--exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*'
          --exclude=__pycache__ --exclude=./debian/.debhelper --exclude=./debian/dorvessa
          --exclude=./debian/dorvessa-dbgsym --exclude=./debian/tmp --exclude=./debian/files
          --exclude='./debian/*.substvars' --exclude='./debian/*.debhelper.log'
          --exclude=./debian/debhelper-build-stamp)
case $binary_dir/ in
  "$source_dir"/*) excludes+=("--exclude=./${binary_dir#"$source_dir"/}") ;;
esac
tar -C "$source_dir" "${excludes[@]}" -cf - . | tar -C "$tree" -xf -

# The tests are run by CTest, not by the package build (debian/rules also
# leaves them out).
echo "dpkg-buildpackage -us -uc -b in $tree"
start=$SECONDS
if ! (cd "$tree" &&
      DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
      >"$scratch/build.log" 2>&1; then
  tail -60 "$scratch/build.log" >&2
  fail "dpkg-buildpackage failed (whole log: $scratch/build.log)"
fi
echo "built in $((SECONDS - start)) s"

shopt -s nullglob
debs=("$scratch"/dorvessa_"$version"_*.deb)
shopt -u nullglob
((${#debs[@]} == 1)) || fail "expected one dorvessa_${version}_*.deb, found: ${debs[*]:-none}"
ls -l "$scratch"/*.deb "$scratch"/*.changes
