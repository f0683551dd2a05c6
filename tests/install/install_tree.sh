#!/bin/bash
# An install of the build tree into a scratch DESTDIR: the standard layout, the desktop entry,
# the AppStream metadata and the file types accepted by their validators, icons of the sizes
# their folders name, manual pages documenting every command and option, and the installed
# programs working from the installed program folder alone (no TAVREL_DATA).
# Argument: the build tree (already built).
set -u
build="$1"
source "$(dirname "$0")/../cli/lib/checks.bash"
id=org.tavrel.Tavrel

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# As `make install` does it: stripped.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr --strip >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install"; finish install_tree; }
usr="$scratch/root/usr"

for f in bin/tavrel bin/tavrel-cli share/tavrel/english.lng share/tavrel/comp5.ZPT share/tavrel/hpump7.ZPT \
    "share/tavrel/Sample cold room.sel" share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/tavrel.1.gz share/man/man1/tavrel-cli.1.gz; do
    [ -f "$usr/$f" ] || fail "not installed: $f"
done
for f in bin/tavrel bin/tavrel-cli; do [ -x "$usr/$f" ] || fail "not executable: $f"; done
for f in bin/tavrel bin/tavrel-cli; do file -b "$usr/$f" | grep -q ', stripped' || fail "not stripped: $f"; done
[ -f "$usr/share/doc/tavrel/copyright" ] || fail "not installed: share/doc/tavrel/copyright"

# The program folder is the build tree's whole.
diff -r "$build/share/tavrel" "$usr/share/tavrel" >"$scratch/diff" || fail "program folder differs: $(head -5 "$scratch/diff")"

# PNG icons, each of the size its folder names.
pngs=0
for png in "$usr"/share/icons/hicolor/*x*/apps/$id.png; do
    [ -f "$png" ] || continue
    pngs=$((pngs + 1))
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png: $(file -b "$png")"
done
[ $pngs -ge 4 ] || fail "only $pngs PNG icon sizes installed"

# The desktop entry and the metadata pass their validators and name what is installed.
desktop="$usr/share/applications/$id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" 2>&1) || fail "appstreamcli validate: $out"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -qx 'Exec=tavrel %f' "$desktop" || fail "the desktop entry does not start tavrel with a file"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata does not launch $id.desktop"
grep -q "<release version=\"$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")\"" \
    "$usr/share/metainfo/$id.metainfo.xml" || fail "the metadata has no release of the project's version"

# The file types: the MIME database built from the package file knows both, by the globs a
# project and a heat-pump file have, and the desktop entry offers to open each of them.
mkdir -p "$scratch/mime/packages"
cp "$usr/share/mime/packages/$id.xml" "$scratch/mime/packages/"
out=$(XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database says: $out"
grep -q ':application/x-tavrel-project:\*\.sel$' "$scratch/mime/globs2" || fail "no *.sel glob: $(cat "$scratch/mime/globs2")"
grep -q ':application/x-tavrel-heat-pumps:\*\.zpt$' "$scratch/mime/globs2" || fail "no *.zpt glob"
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -qx "$type" "$scratch/mime/types" || fail "the desktop entry names $type, which no file type declares"
done
grep -q 'application/x-tavrel-project' "$desktop" || fail "the desktop entry does not open projects"

# Manual pages: they format without warnings, and tavrel-cli's has every subcommand and every
# option that the installed program's help lists.
for page in tavrel tavrel-cli; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >"$scratch/$page.txt") ||
        fail "man $page: $out"
    [ -z "$out" ] || fail "man $page warns: $out"
    grep -q '^SYNOPSIS' "$scratch/$page.txt" || fail "man $page has no synopsis"
done
manual="$scratch/tavrel-cli.txt"
export TAVREL_USER_DIR="$scratch/user" TAVREL_DOCUMENTS="$scratch/documents"
unset TAVREL_DATA
cli="$usr/bin/tavrel-cli"
commands=0
walk() {
    local name
    while read -r name; do
        commands=$((commands + 1))
        grep -qx "   tavrel-cli ${*:+$* }$name" "$manual" ||
            fail "the manual has no section for tavrel-cli ${*:+$* }$name"
        for option in $("$cli" "$@" "$name" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
            awk -v head="tavrel-cli ${*:+$* }$name" -v opt="$option" '
                $0 ~ "^   [^ ]" { on = ($0 == "   " head) }
                on && index($0, opt) { found = 1 }
                END { exit !found }' "$manual" || fail "the manual's tavrel-cli ${*:+$* }$name lacks $option"
        done
        walk "$@" "$name"
    done < <("$cli" "$@" --help | awk '/^Subcommands:/ { on = 1; next } on && /^[^ ]/ { on = 0 } on && /^  [^ ]/ { print $1 }')
}
walk
[ $commands -ge 8 ] || fail "only $commands subcommands found in tavrel-cli --help"

# The installed programs, run from another folder with no TAVREL_DATA: the command-line tool
# rates the first model of the installed catalogue's first refrigeration compressor family
# (range code 2) at the EN 12900 medium-temperature point, as the build tree's does.
cd "$scratch"
family=$("$cli" catalogue dump "$usr/share/tavrel" |
    awk '/^Families \(/ { getline; on = 1; next } on && NF == 0 { exit }
         on && $2 == "C" && $4 == "2.0" { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print; exit }')
[ -n "$family" ] || fail "no refrigeration compressor family in the installed catalogue"
model=$("$cli" rate --family "$family" --preset en-mt | awk '/^Model / { print $2; exit }')
[ -n "$model" ] || fail "no model rated in the family '$family'"
expect_ok "installed tavrel-cli rates $model" "Model        $model" "Status       0" -- rate --model "$model" --preset en-mt
capacity=$("$cli" --json rate --model "$model" --preset en-mt | json_value 1)
awk -v q="$capacity" 'BEGIN { exit !(q > 0) }' || fail "$model: capacity '$capacity' at en-mt"
installed=$("$cli" --json rate --model "$model" --preset en-mt 2>&1)
built=$(TAVREL_DATA="$build/share/tavrel" "$build/bin/tavrel-cli" --json rate --model "$model" --preset en-mt 2>&1)
[ "$installed" = "$built" ] || fail "the installed rating differs from the build tree's"
# Both programs and the package give the project's one version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$usr/bin/tavrel" --version)" = "tavrel $version" ] || fail "tavrel --version is not $version"
[ "$("$usr/bin/tavrel-cli" --version)" = "tavrel-cli $version" ] || fail "tavrel-cli --version is not $version"
"$usr/bin/tavrel" --help | grep -q 'FILE' || fail "tavrel --help"
# The window starts on the installed program folder (offscreen, writing nothing).
out=$(QT_QPA_PLATFORM=offscreen timeout 120 "$usr/bin/tavrel" --startup-time 2>&1) ||
    fail "installed tavrel does not start: $out"
grep -q '^start-up: [0-9]* ms' <<<"$out" || fail "installed tavrel: $out"
[ ! -e "$scratch/user/tavrel71.ini" ] || fail "measuring the start-up wrote the settings"
# A heat-pump file named on the command line that cannot be read is reported, and the window
# starts all the same; two files are a usage error.
out=$(QT_QPA_PLATFORM=offscreen timeout 120 "$usr/bin/tavrel" --startup-time "$scratch/Missing.ZPT" 2>&1) ||
    fail "installed tavrel with a missing heat-pump file: $out"
grep -q "heat-pump file $scratch/Missing.ZPT could not be read" <<<"$out" || fail "missing heat-pump file: $out"
grep -q '^start-up: [0-9]* ms' <<<"$out" || fail "missing heat-pump file, no start: $out"
out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$usr/bin/tavrel" one.sel two.sel 2>&1)
[ $? -eq 2 ] && grep -q '^Usage: tavrel' <<<"$out" || fail "two files: $out"

finish install_tree
