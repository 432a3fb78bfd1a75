#!/usr/bin/env bash
# quorvane-cli's bash completion: commands, each command's options, the values of
# --format and --target, and project files for FILE; alone, and loaded on demand by the
# bash-completion package from an installed tree.
#
# Usage: test_bash_completion.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1
source_dir=$2
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

bash_completion=/usr/share/bash-completion/bash_completion
if [[ ! -f $bash_completion ]]; then
    echo "FAIL: $bash_completion is missing (Debian package bash-completion;" \
        "run scripts/install-deps.sh)" >&2
    exit 1
fi

make_scratch
# shellcheck source-path=SCRIPTDIR/../.. source=desktop/quorvane-cli.bash
source "$source_dir/desktop/quorvane-cli.bash"

# complete_line "WORD ..." : COMPREPLY, sorted, for the cursor after the last word (an
# empty last word completes from nothing), with "=" split off as bash does.
complete_line() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    # Split on blanks, keep "=" a word of its own, and an empty word at a trailing blank.
    line=${line//=/ = }
    read -r -a COMP_WORDS <<<"$line"
    [[ $1 == *" " || $1 == *"=" ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorvane_cli quorvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

formats="bmp gif html jpg pdf rtf tif"
cases=(
    "quorvane-cli |advise check estimate report"
    "quorvane-cli e|estimate"
    "quorvane-cli r|report"
    "quorvane-cli --v|--version"
    "quorvane-cli report x --format |$formats"
    "quorvane-cli report x --format=|$formats"
    "quorvane-cli report x --format j|jpg"
    "quorvane-cli advise x --target |519-1992 519-2014 519-2022"
    "quorvane-cli advise x --target=519-20|519-2014 519-2022"
    "quorvane-cli estimate x --|--csv --json --voltage-limits"
    "quorvane-cli advise x --|--json --target --voltage-limits"
    "quorvane-cli check x --|"
    "quorvane-cli report x --no-|--no-assessment --no-chart-pages --no-system-data"
    "quorvane-cli report x --o|--output"
    "quorvane-cli --voltage-limits 3,5,10 estimate x --j|--json"
    "quorvane-cli report --format pdf x --s|--summary --system-data"
    "quorvane-cli report --output=out.pdf x --f|--format --full"
)
for entry in "${cases[@]}"; do
    line=${entry%%|*}
    want=${entry#*|}
    expect "$(complete_line "$line")" "$want" "'$line'"
done

# FILE: project files in any case, and folders to go into; --output: any file.
mkdir -p "$QUORVANE_SCRATCH/files/sub"
touch "$QUORVANE_SCRATCH"/files/{a.QVRProj,b.qvrproj,c.QVR,notes.txt,plant.pdf}
pushd "$QUORVANE_SCRATCH/files" >/dev/null
expect "$(complete_line "quorvane-cli estimate ")" "a.QVRProj b.qvrproj c.QVR sub" \
    "FILE after estimate"
expect "$(complete_line "quorvane-cli report b")" "b.qvrproj" "FILE after report, 'b'"
expect "$(complete_line "quorvane-cli report a.QVRProj --output p")" "plant.pdf" \
    "--output p"
popd >/dev/null

# Installed, the bash-completion package finds it on demand through XDG_DATA_DIRS.
usr=$QUORVANE_SCRATCH/stage/usr
cmake --install "$build_dir" --prefix "$usr" >/dev/null
loaded=$(XDG_DATA_DIRS="$usr/share" BASH_COMPLETION_USER_DIR="$QUORVANE_SCRATCH/none" \
    bash --norc --noprofile -c '
        source "$1"
        complete -r quorvane-cli 2>/dev/null
        __load_completion quorvane-cli
        complete -p quorvane-cli' _ "$bash_completion" 2>&1) || true
expect "$loaded" "complete -F _quorvane_cli quorvane-cli" "loaded by bash-completion"

finish
