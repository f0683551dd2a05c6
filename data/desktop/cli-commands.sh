#!/bin/bash
# Writes the help2man include file of tavrel-cli's manual page: a COMMANDS section with every
# subcommand (and the subcommands below it), its usage, positionals and options, taken from the
# subcommand's own --help, so the manual documents exactly what the program accepts.
# Arguments: the tavrel-cli executable and the include file to write.
set -euo pipefail
cli="$1"
out="$2"

# Subcommand names of a --help text: the items of its "Subcommands:" list.
subcommands() {
    awk '/^Subcommands:/ { on = 1; next } on && /^[^ ]/ { on = 0 } on && /^  [^ ]/ { print $1 }'
}

# One --help text in roff: the first line as a paragraph, "Usage:" in bold, each list heading
# (Positionals:, Options:) as a caption and each item as a tagged paragraph; the continuation
# lines of an item break where the help breaks them.
to_roff() {
    LC_ALL=C awk '
    function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
    function text(s) { gsub(/\\/, "\\e", s); if (s ~ /^[.\047]/) s = "\\&" s; return s }
    NR == 1 { print text($0); next }
    /^Usage: / { sub(/^Usage: /, ""); print ".PP"; print "\\fBUsage:\\fR " esc($0); next }
    /^Subcommands:/ { skip = 1; next }
    /^[A-Z][A-Za-z ]*:$/ { skip = 0; print ".PP"; print "\\fI" $0 "\\fR"; next }
    /^$/ { if (!skip) blank = 1; next }
    skip { next }
    /^  [^ ]/ {
        line = substr($0, 3)
        n = match(line, /  +/)
        if (n) { name = substr(line, 1, n - 1); desc = substr(line, n); sub(/^ +/, "", desc) }
        else { name = line; desc = "" }
        print ".TP"
        print "\\fB" esc(name) "\\fR"
        if (desc != "") print text(desc)
        item = 1; blank = 0; next
    }
    /^   +[^ ]/ && item && !blank { s = $0; sub(/^ +/, "", s); print ".br"; print text(s); next }
    { item = 0; blank = 0; print ".PP"; print text($0) }
    '
}

# Every subcommand below a command path, depth first, in the order of the help.
walk() {
    local -a path=("$@")
    local name title
    while read -r name; do
        title="tavrel-cli ${path[*]:+${path[*]} }$name"
        echo ".SS \"${title//-/\\-}\""
        "$cli" "${path[@]}" "$name" --help | to_roff
        walk "${path[@]}" "$name"
    done < <("$cli" "${path[@]}" --help | subcommands)
}

{
    echo "[COMMANDS]"
    echo "Every command takes \\fB\\-\\-help\\fR; the global option \\fB\\-\\-json\\fR stands before the command."
    walk
    cat <<'EOF'
[ENVIRONMENT]
.TP
.B TAVREL_DATA
The program folder with the product database, language files, help pages and drawings.
Without it, the folder \fI../share/tavrel\fR beside the program is used.
.TP
.B TAVREL_USER_DIR
The user folder (settings, projects, the user's own families).
Default: \fI$XDG_DATA_HOME/tavrel\fR, else \fI~/.local/share/tavrel\fR.
[EXIT STATUS]
0 on success, 1 when the input cannot be used (a one-line error on standard error),
2 for a command line that cannot be parsed, 3 for an internal error.
[SEE ALSO]
.BR tavrel (1)
EOF
} > "$out.tmp"
mv "$out.tmp" "$out"
