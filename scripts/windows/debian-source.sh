# Debian's source packages for the cross builds, sourced by qt.sh and
# xlsxwriter.sh with $work set to their scratch folder:
#   debian_source_version PACKAGE        the newest version in the lists
#   debian_source PACKAGE VERSION DEST   fetched, checked and unpacked into DEST
# apt-get reads a private list of deb-src entries made from the system's
# Debian entries, in $work; the system's apt set-up is left as it is.

# The private deb-src list: every stanza of the system's own lists that is
# Debian's (signed by its archive key, or a path ending in /debian...),
# turned from binary to source entries.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /debian-archive-keyring/ || /URIs:[^\n]*\/debian(-security)?\/?(\n| |$)/ {
            sub(/Types: deb/, "Types: deb-src"); print
        }' "$file"
done >"$work/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/debian-src.list"
fi
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts"
cp "$work"/debian-src.* "$work/parts/"
apt_private() {
    tool=$1
    shift
    "$tool" -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" \
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User=root "$@"
}
apt_private apt-get update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }

debian_source_version() {
    version=$(apt_private apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
    [ -n "$version" ] || { echo "windows: no $1 source in the Debian lists" >&2; exit 1; }
    echo "$version"
}

# Debian's own patches are left out: each build applies those it wants.
debian_source() {
    (cd "$work" && apt_private apt-get source --download-only "$1=$2" >"$work/apt-source.log" 2>&1) ||
        { cat "$work/apt-source.log" >&2; exit 1; }
    # apt-get has checked the files against the signed lists of the archive.
    dpkg-source --skip-patches -x "$work/$1"_*.dsc "$3" >/dev/null 2>&1 ||
        { echo "windows: dpkg-source cannot unpack the $1 source" >&2; exit 1; }
}
