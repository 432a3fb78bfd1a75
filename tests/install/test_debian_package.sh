#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks it: its control
# fields and files, no maintainer scripts, no lintian errors, and a clean install and
# purge in a scratch dpkg root (never the machine's own).
#
# Usage: test_debian_package.sh BUILD_DIR
set -euo pipefail
build_dir=$1
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

need cpack cmake
need dpkg-shlibdeps dpkg-dev
need dpkg-deb dpkg
need lintian lintian

make_scratch
out=$QUORVANE_SCRATCH/package
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out" >"$QUORVANE_SCRATCH/cpack.log" 2>&1; then
    cat "$QUORVANE_SCRATCH/cpack.log" >&2
    fail "cpack could not build the package"
    finish
fi
debs=("$out"/quorvane_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
    fail "cpack made no single quorvane_*.deb: $(ls "$out")"
    finish
fi
deb=${debs[0]}
pass "cpack built $(basename "$deb")"

# --- control fields ---------------------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
expect "$(field Package)" quorvane "Package"
expect "$(field Section)" science "Section"
expect "$(field Maintainer)" "Quorvane developers <dev@quorvane.invalid>" "Maintainer"
expect "$(field Architecture)" "$(dpkg --print-architecture)" "Architecture"
[[ $(field Version) == [0-9]*.[0-9]*-[0-9]* ]] || fail "Version is '$(field Version)'"
depends=$(field Depends)
# dpkg-shlibdeps at work: the C and Qt libraries the binaries link, with versions.
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 qt6-qpa-plugins; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
pass "Depends: $depends"
description=$(field Description)
[[ $(head -n1 <<<"$description") == "harmonic distortion estimator for variable-frequency drives" ]] ||
    fail "the description's summary is '$(head -n1 <<<"$description")'"
(($(wc -l <<<"$description") >= 5)) || fail "the long description is missing"
[[ $(sed -n 2p <<<"$description") != *"$(head -n1 <<<"$description")"* ]] ||
    fail "the long description repeats the summary"

# --- files and maintainer scripts -----------------------------------------------------------
diff_out=$(diff <(expected_files package | sed 's|^|usr/|') \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)) || true
if [[ -n $diff_out ]]; then
    fail "the package's files differ from the expected ones (< missing, > unexpected):"$'\n'"$diff_out"
else
    pass "the package holds the $(expected_files package | wc -l) expected files under /usr"
fi
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | paste -sd ' ')
expect "$control" "control md5sums" "control members (no maintainer scripts)"
owners=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '{print $2}' | sort -u | paste -sd ' ')
expect "$owners" "root/root" "file owners"

# --- lintian ----------------------------------------------------------------------------
echo "lintian $(lintian --print-version) on $(basename "$deb"):"
if lintian --fail-on error --display-info "$deb" >"$QUORVANE_SCRATCH/lintian.log" 2>&1; then
    pass "lintian reports no errors"
else
    fail "lintian reports errors"
fi
sed 's/^/    /' "$QUORVANE_SCRATCH/lintian.log"

# --- install and purge in a scratch root ------------------------------------------------
root=$QUORVANE_SCRATCH/root
mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers} "$root"/var/log
touch "$root"/var/lib/dpkg/status
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-depends "$@"; }
if dpkg_root --install "$deb" >"$QUORVANE_SCRATCH/dpkg.log" 2>&1; then
    status=$(dpkg_root --status quorvane | sed -n 's/^Status: //p')
    expect "$status" "install ok installed" "dpkg status after install"
    missing=$(expected_files package | while read -r f; do [[ -f $root/usr/$f ]] || echo "$f"; done)
    [[ -z $missing ]] || fail "not installed: $missing"
    [[ -x $root/usr/bin/quorvane-cli ]] || fail "usr/bin/quorvane-cli is not executable"
    pass "installed into a scratch root"
else
    cat "$QUORVANE_SCRATCH/dpkg.log" >&2
    fail "dpkg --install into a scratch root failed"
fi
if dpkg_root --purge quorvane >"$QUORVANE_SCRATCH/dpkg.log" 2>&1; then
    # Everything but dpkg's own records.
    left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
    [[ -z $left ]] || fail "left behind after purge: $left"
    status=$(dpkg_root --status quorvane 2>&1 | sed -n 's/^Status: //p') || true
    [[ -z $status || $status == "purge ok not-installed" || $status == "unknown ok not-installed" ]] ||
        fail "dpkg status after purge: $status"
    pass "purged, nothing left behind"
else
    cat "$QUORVANE_SCRATCH/dpkg.log" >&2
    fail "dpkg --purge in the scratch root failed"
fi

finish
