#!/usr/bin/env bash
# Installs the build tree into a staging folder and checks what a desktop takes from it:
# every file in its place (and nothing else), the desktop entry, the MIME package and
# the type it gives a project file, the icons' sizes, the manual pages and the programs.
#
# Usage: test_staging_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1
source_dir=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

need desktop-file-validate desktop-file-utils
need xmllint libxml2-utils
need update-mime-database shared-mime-info
need xdg-mime xdg-utils
need mimetype libfile-mimeinfo-perl
need gio libglib2.0-bin
need man man-db
need identify imagemagick

make_scratch
stage=$QUORVANE_SCRATCH/stage
usr=$stage/usr
cmake --install "$build_dir" --prefix "$usr" >/dev/null

app_id=org.quorvane.Quorvane
mime_type=application/x-quorvane-project
mime_icon=application-x-quorvane-project
sizes=(16 32 48 64 128 256)

# --- every file in its place, and no other --------------------------------------------
diff_out=$(diff <(expected_files install) \
    <(cd "$usr" && find . -type f -printf '%P\n' | sort)) || true
if [[ -n $diff_out ]]; then
    fail "installed files differ from the expected ones (< missing, > unexpected):"$'\n'"$diff_out"
else
    pass "the $(expected_files install | wc -l) expected files, and no others"
fi
for program in quorvane quorvane-cli; do
    [[ -x $usr/bin/$program ]] || fail "bin/$program is not executable"
done
version=$("$usr/bin/quorvane-cli" --version 2>&1) || fail "installed quorvane-cli --version failed"
if [[ $version =~ ^quorvane-cli\ [0-9]+\.[0-9]+$ ]]; then
    pass "the installed quorvane-cli runs: $version"
else
    fail "the installed quorvane-cli --version printed '$version'"
fi

# --- the desktop entry ------------------------------------------------------------------
desktop=$usr/share/applications/$app_id.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $out ]]; then
    pass "desktop-file-validate accepts $app_id.desktop"
else
    fail "desktop-file-validate: $out"
fi
entry_value() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry_value Exec) == "quorvane %f" ]] || fail "Exec is '$(entry_value Exec)'"
[[ $(entry_value Name) == "Quorvane" ]] || fail "Name is '$(entry_value Name)'"
[[ $(entry_value Terminal) == "false" ]] || fail "Terminal is '$(entry_value Terminal)'"
# A second start hands its file to the running copy and ends without a window: a launch
# feedback would wait for a window that never comes. The splash screen shows at once.
[[ $(entry_value StartupNotify) == "false" ]] || fail "StartupNotify is '$(entry_value StartupNotify)'"
[[ $(entry_value Categories) == *"Science;"* && $(entry_value Categories) == *"Engineering;"* ]] ||
    fail "Categories is '$(entry_value Categories)'"
[[ ";$(entry_value MimeType)" == *";$mime_type;"* ]] || fail "MimeType is '$(entry_value MimeType)'"
icon=$(entry_value Icon)
[[ -f $usr/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
    fail "Icon=$icon names no installed program icon"
pass "desktop entry: Exec, Name, Terminal, Categories, MimeType, Icon"

# --- the MIME package and the type it gives project files ------------------------------
# Only the staging tree's database: nothing of the system's.
mkdir -p "$QUORVANE_SCRATCH/data-home"
in_stage() {
    env XDG_DATA_DIRS="$usr/share" XDG_DATA_HOME="$QUORVANE_SCRATCH/data-home" \
        XDG_CURRENT_DESKTOP= DE= "$@"
}
mime_xml=$usr/share/mime/packages/$app_id.xml
if out=$(xmllint --noout "$mime_xml" 2>&1); then
    pass "xmllint: the MIME package is well-formed XML"
else
    fail "xmllint: $out"
fi
# Debian ships no schema of shared-mime-info's format; update-mime-database reads the
# package and complains on stderr about anything it does not understand.
if out=$(in_stage update-mime-database "$usr/share/mime" 2>&1) && [[ -z $out ]]; then
    pass "update-mime-database took the package without a word"
else
    fail "update-mime-database: $out"
fi
[[ -f $usr/share/mime/${mime_type}.xml ]] || fail "the database has no entry for $mime_type"

samples=$QUORVANE_SCRATCH/samples
mkdir -p "$samples"
project=$source_dir/tests/data/worked_example.QVRProj
cp "$project" "$samples/plant.QVRProj"
# The globs alone tell these (their text does not start as a project's) ...
for name in glob-only.QVRProj LOWER.qvrproj older.QVR; do
    printf 'no project header\n' >"$samples/$name"
done
# ... and the first line "[FILE INFO]" alone this one.
cp "$project" "$samples/no-suffix"
printf 'not a project\n' >"$samples/notes.QVRProj.txt"

for sample in plant.QVRProj glob-only.QVRProj LOWER.qvrproj older.QVR no-suffix; do
    # xdg-mime outside a desktop session asks mimetype (File::MimeInfo), which reads the
    # shared-mime-info database of XDG_DATA_DIRS.
    got=$(in_stage xdg-mime query filetype "$samples/$sample" 2>&1) || true
    expect "$got" "$mime_type" "xdg-mime query filetype $sample"
    got=$(in_stage gio info --attributes=standard::content-type "$samples/$sample" 2>&1 |
        sed -n 's/^ *standard::content-type: //p') || true
    expect "$got" "$mime_type" "gio info $sample"
done
got=$(in_stage xdg-mime query filetype "$samples/notes.QVRProj.txt" 2>&1) || true
expect "$got" text/plain "xdg-mime query filetype notes.QVRProj.txt"
comment=$(in_stage mimetype --describe --brief "$samples/plant.QVRProj" 2>&1) || true
expect "$comment" "Quorvane project" "the type's comment"

# --- icons ------------------------------------------------------------------------------
for svg in "apps/$app_id" "mimetypes/$mime_icon"; do
    xmllint --noout "$usr/share/icons/hicolor/scalable/$svg.svg" ||
        fail "$svg.svg is not well-formed"
done
for size in "${sizes[@]}"; do
    for png in "apps/$app_id" "mimetypes/$mime_icon"; do
        file=$usr/share/icons/hicolor/${size}x${size}/$png.png
        [[ -f $file ]] || continue # reported above
        got=$(identify -format '%m %wx%h' "$file" 2>&1) || true
        [[ $got == "PNG ${size}x${size}" ]] || fail "${size}x${size}/$png.png is '$got'"
    done
done
pass "icons: the SVGs parse, every PNG has its folder's size"

# --- manual pages -----------------------------------------------------------------------
for page in quorvane quorvane-cli; do
    file=$usr/share/man/man1/$page.1.gz
    [[ -f $file ]] || continue # reported above
    err=$QUORVANE_SCRATCH/man-$page.err
    text=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$file" 2>"$err") ||
        fail "man -l $page.1.gz failed"
    if [[ -s $err ]]; then
        fail "man --warnings -l $page.1.gz: $(cat "$err")"
    fi
    [[ $text == *NAME*SYNOPSIS*DESCRIPTION* ]] || fail "$page(1) lacks NAME, SYNOPSIS or DESCRIPTION"
    printf '%s\n' "$text" >"$QUORVANE_SCRATCH/$page.txt"
done
pass "man renders both pages without warnings"

# Every option the program knows is in its manual page and in its completion.
mapfile -t options < <("$usr/bin/quorvane-cli" --help | grep -oE -- '^ +(-[^ ,]+, )*--[a-z-]+' |
    grep -oE -- '--[a-z-]+$' | grep -vx -- '--help-all')
((${#options[@]} > 5)) || fail "quorvane-cli --help listed only: ${options[*]}"
completion=$usr/share/bash-completion/completions/quorvane-cli
for option in "${options[@]}" check estimate report advise; do
    grep -qF -- "$option" "$QUORVANE_SCRATCH/quorvane-cli.txt" ||
        fail "quorvane-cli(1) does not name $option"
    grep -qF -- "$option" "$completion" || fail "the bash completion does not name $option"
done
pass "quorvane-cli(1) and the completion name ${options[*]} and the four commands"

finish
