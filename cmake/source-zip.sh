#!/bin/sh
# The program's source as a zip, for the Windows packages:
#   source-zip.sh SOURCE_DIR OUT.zip PREFIX
# From git, the commit checked out (HEAD), each file under PREFIX/; where the
# source is no git checkout, every file of the tree but the builds'.
set -eu
src=$1
out=$2
prefix=$3
rm -f "$out.part"
if git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    git -C "$src" archive --format=zip --prefix="$prefix/" -o "$out.part" HEAD
else
    list=$(mktemp)
    trap 'rm -f "$list"' EXIT
    (cd "$src" && find . -path ./build -prune -o -path './build*' -prune -o -path ./.cache -prune -o -type f -print |
        sed 's|^\./||' | sort) >"$list"
    parent=$(mktemp -d)
    ln -s "$(cd "$src" && pwd)" "$parent/$prefix"
    (cd "$parent" && sed "s|^|$prefix/|" "$list" | zip -q -X "$(cd "$(dirname "$out")" && pwd)/$(basename "$out").part" -@)
    rm -rf "$parent"
fi
mv "$out.part" "$out"
