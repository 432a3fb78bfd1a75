# bash completion for quorvane-cli                               -*- shell-script -*-
#
# Commands, the options each command takes, the values of --format and --target, and
# project files (*.QVRProj, *.QVR in any case) for FILE. Works with and without the
# bash-completion package loaded.

_quorvane_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # With "=" in COMP_WORDBREAKS, "--format=pd" arrives as "--format" "=" "pd".
    if [[ $cur == "=" ]]; then
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    COMPREPLY=()
    case $prev in
        --format)
            mapfile -t COMPREPLY < <(compgen -W "pdf rtf html gif bmp jpg tif" -- "$cur")
            return 0
            ;;
        --target)
            mapfile -t COMPREPLY < <(compgen -W "519-1992 519-2014 519-2022" -- "$cur")
            return 0
            ;;
        --graphs)
            mapfile -t COMPREPLY < <(compgen -W "none 1,2 1,2,3,4,5,6" -- "$cur")
            return 0
            ;;
        --voltage-limits)
            return 0
            ;;
        --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return 0
            ;;
    esac

    # The command and FILE are the first two words that are neither options nor their values.
    local command="" file="" word i=1
    while ((i < COMP_CWORD)); do
        word=${COMP_WORDS[i]}
        case $word in
            --output | --format | --graphs | --voltage-limits | --target)
                if [[ ${COMP_WORDS[i + 1]-} == "=" ]]; then
                    ((i += 2))
                else
                    ((i += 1))
                fi
                ;;
            -* | "=") ;;
            *)
                if [[ -z $command ]]; then
                    command=$word
                elif [[ -z $file ]]; then
                    file=$word
                fi
                ;;
        esac
        ((i += 1))
    done

    local options
    case $command in
        "")
            if [[ $cur == -* ]]; then
                mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
            else
                mapfile -t COMPREPLY < <(compgen -W "check estimate report advise" -- "$cur")
            fi
            return 0
            ;;
        check) options="" ;;
        estimate) options="--json --csv --voltage-limits" ;;
        report)
            options="--output --format --summary --full --system-data --no-system-data
                --chart-pages --no-chart-pages --graphs --assessment --no-assessment
                --voltage-limits"
            ;;
        advise) options="--target --json --voltage-limits" ;;
        *) return 0 ;;
    esac

    if [[ -z $file && $cur != -* ]]; then
        local extglob_state
        extglob_state=$(shopt -p extglob)
        shopt -s extglob
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(
            compgen -d -- "$cur"
            compgen -f -X '!*.@([Qq][Vv][Rr][Pp][Rr][Oo][Jj]|[Qq][Vv][Rr])' -- "$cur"
        )
        eval "$extglob_state"
        return 0
    fi
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return 0
} &&
    complete -F _quorvane_cli quorvane-cli
