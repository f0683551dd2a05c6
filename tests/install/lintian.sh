#!/bin/bash
# lintian on a Debian package of Tavrel: no error, no warning, and, for a package built with the
# hardening flags (--hardened), no hardening tag either. Prints lintian's findings on failure.
# Arguments: the .deb, then --hardened when it was built with TAVREL_HARDEN.
set -u
deb="$1"
hardened="${2:-}"
out=$(lintian -I --no-tag-display-limit "$deb" 2>&1)
status=0
if grep -q '^[EW]: ' <<<"$out"; then
    echo "FAIL: lintian errors or warnings on $(basename "$deb"):" >&2
    grep '^[EW]: ' <<<"$out" >&2
    status=1
fi
if [ "$hardened" = --hardened ] && grep -q ' hardening-' <<<"$out"; then
    echo "FAIL: hardening tags on $(basename "$deb"):" >&2
    grep ' hardening-' <<<"$out" >&2
    status=1
fi
[ $status -eq 0 ] && echo "lintian: $(basename "$deb") has no error or warning$([ "$hardened" = --hardened ] && echo ' and no hardening tag')"
exit $status
