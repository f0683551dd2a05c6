#!/bin/bash
# The Debian package of the build tree, made by cpack into a scratch folder (cpack packs the
# install of what is built and builds nothing): its control fields, its library dependencies
# as dpkg-shlibdeps found them, and its contents (programs, stripped; the program folder; the
# desktop entry, icons, metadata, file types, manual pages, copyright and changelog), and
# lintian's verdict on it.
# Argument: the build tree (already built).
set -u
build="$1"
source "$(dirname "$0")/../cli/lib/checks.bash"
id=org.tavrel.Tavrel
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; finish package; }
deb=$(ls "$scratch"/tavrel_*.deb 2>/dev/null)
[ "$(basename "$deb")" = "tavrel_${version}_$(dpkg --print-architecture).deb" ] ||
    { fail "package file: '$deb' for version $version"; finish package; }

info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tavrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
grep -q '^ Maintainer: .*<.*@.*>$' <<<"$info" || fail "no Maintainer with an address: $info"
grep -q '^ Description: .\+' <<<"$info" || fail "no Description"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6gui6 libqt6pdf6; do
    grep -q "\(^\|, \)$library\( (\|,\|$\)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The window-system plugins come with libqt6gui6: qt6-qpa-plugins (VNC, tuio) would only pull in
# the network library.
! grep -q 'qt6-qpa-plugins' <<<"$depends" || fail "Depends names qt6-qpa-plugins: $depends"

contents=$(dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
for path in ./usr/bin/tavrel ./usr/bin/tavrel-cli ./usr/share/tavrel/english.lng ./usr/share/tavrel/comp5.ZPT \
    "./usr/share/tavrel/Sample cold room.sel" ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml ./usr/share/mime/packages/$id.xml \
    ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/48x48/apps/$id.png \
    ./usr/share/man/man1/tavrel.1.gz ./usr/share/man/man1/tavrel-cli.1.gz \
    ./usr/share/doc/tavrel/copyright ./usr/share/doc/tavrel/changelog.gz; do
    grep -qxF -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Everything sits below /usr, and the program folder is whole.
outside=$(grep -v '^\./usr/\|^\./$\|^\./usr$' <<<"$contents")
[ -z "$outside" ] || fail "outside /usr: $outside"
[ "$(grep -c '^\./usr/share/tavrel/.*[^/]$' <<<"$contents")" -eq "$(find "$build/share/tavrel" -type f | wc -l)" ] ||
    fail "the package's program folder has not the build tree's files"

# The programs are stripped (the build tree's carry debugging information).
dpkg-deb -x "$deb" "$scratch/root"
for program in tavrel tavrel-cli; do
    file -b "$scratch/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

# The changelog's latest entry is this version; the copyright file is machine-readable and
# names the project's licence and the published data the package carries.
entry=$(zcat "$scratch/root/usr/share/doc/tavrel/changelog.gz" | head -1)
[[ "$entry" == "tavrel ($version) "* ]] || fail "changelog's latest entry: $entry (the package is $version)"
copyright="$scratch/root/usr/share/doc/tavrel/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
for licence in GPL-3.0-or-later MIT; do grep -q "^License: $licence" "$copyright" || fail "copyright lacks $licence"; done
grep -q 'normals.json' "$copyright" || fail "copyright does not name the climate normals"
grep -q 'mixture' "$copyright" || fail "copyright does not name the mixture parameters"

# lintian, when installed (the hardening tags count only for a tree built with TAVREL_HARDEN).
if command -v lintian >/dev/null; then
    hardened=
    grep -q '^TAVREL_HARDEN:BOOL=ON' "$build/CMakeCache.txt" && hardened=--hardened
    bash "$(dirname "$0")/lintian.sh" "$deb" $hardened >"$scratch/lintian.txt" 2>&1 || fail "$(cat "$scratch/lintian.txt")"
fi

finish package
