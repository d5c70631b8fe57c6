# bash completion for lok, the command line of Quillmark.
# Installed as share/bash-completion/completions/lok; needs nothing from the
# bash-completion package, so it also works when sourced by hand.

# The word under the cursor without the quoting typed so far, so that
# compgen sees the name itself ("my\ fi" and "'my fi" become "my fi").
_lok_dequote()
{
    local s=$1 out= i c
    case $s in
        \'*) s=${s#\'}; REPLY=${s%\'}; return ;;
        \"*) s=${s#\"}; s=${s%\"} ;;
    esac
    for ((i = 0; i < ${#s}; i++)); do
        c=${s:i:1}
        if [[ $c == \\ ]]; then
            ((i++))
            c=${s:i:1}
        fi
        out+=$c
    done
    REPLY=$out
}

# Adds file names starting with $1 to COMPREPLY; with $2 = lok, the .lok
# files come first, then the folders and other files.
_lok_files()
{
    local cur=$1 name
    local -a lok all
    local -A seen
    compopt -o filenames 2>/dev/null
    if [[ $2 == lok ]]; then
        compopt -o nosort 2>/dev/null
        mapfile -t lok < <(compgen -f -X '!*.[lL][oO][kK]' -- "$cur" | sort)
        for name in "${lok[@]}"; do
            seen[$name]=1
            COMPREPLY+=("$name")
        done
    fi
    mapfile -t all < <(compgen -f -- "$cur" | sort)
    for name in "${all[@]}"; do
        [[ -n ${seen[$name]-} ]] || COMPREPLY+=("$name")
    done
}

# "-", standard input or output, once the word typed is "-": offered
# beside what is there, never as noise before any file name.
_lok_stream()
{
    [[ $1 == - ]] || return 0
    local name
    for name in "${COMPREPLY[@]}"; do
        [[ $name == - ]] && return 0
    done
    COMPREPLY+=(-)
}

_lok_dirs()
{
    compopt -o filenames 2>/dev/null
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$1")
}

# The choices "1=" to "4=" of a passphrase option, without a space after them.
_lok_systems()
{
    compopt -o nospace 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -W '1= 2= 3= 4=' -- "$1")
}

_lok()
{
    COMPREPLY=()
    local i command dashdash=
    local words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
    local cur=${words[cword]}

    # bash splits "-p 1=PATH" at "=" into "1", "=", "PATH" (and
    # "--output=OUT" into "--output", "=", "OUT"): `key` is the word before
    # the "=", `option` the one before that.
    local key= option= eq=
    if [[ $cur == = ]]; then
        eq=$((cword - 1))
        cur=
    elif ((cword >= 2)) && [[ ${words[cword - 1]} == = ]]; then
        eq=$((cword - 2))
    fi
    if [[ -n $eq ]]; then
        key=${words[eq]}
        option=${words[eq - 1]}
        [[ $option == = ]] && option=${words[eq - 2]}
    fi
    _lok_dequote "$cur"
    cur=$REPLY
    local prev=${words[cword - 1]}

    # The command is the first argument; "lok help CMD" and "lok --help CMD"
    # name one.
    if ((cword == 1)); then
        mapfile -t COMPREPLY < <(compgen -W 'encrypt decrypt kdf process check settings help
            --help --version' -- "$cur")
        return
    fi
    command=${words[1]}
    case $command in
        help | -h | --help)
            ((cword == 2)) &&
                mapfile -t COMPREPLY < <(compgen -W 'encrypt decrypt kdf process check settings' -- "$cur")
            return
            ;;
    esac
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && dashdash=1
    done

    # An option's value: after the option word, or after "--option=".
    if [[ -z $dashdash ]]; then
        local valueOf=$prev
        if [[ -n $eq ]]; then
            if [[ $key == [1-4] ]]; then
                if [[ $option == -p || $option == --passphrase-file ]]; then _lok_files "$cur"; fi
                return
            fi
            valueOf=$key
        fi
        case $valueOf in
            -p | --passphrase-file)
                [[ $command == kdf ]] && _lok_files "$cur" || _lok_systems "$cur"
                return
                ;;
            --passphrase-fd) _lok_systems "$cur"; return ;;
            --ask) mapfile -t COMPREPLY < <(compgen -W '1 2 3 4' -- "$cur"); return ;;
            --config | --new-location) _lok_dirs "$cur"; return ;;
            -o | --output) _lok_files "$cur"; _lok_stream "$cur"; return ;;
            -l | --length) return ;;
        esac
    fi

    local options
    case $command in
        encrypt)
            options='-p --passphrase-file --passphrase-fd --ask --config -o --output
                -n --no-clobber -q --quiet -h --help --' ;;
        decrypt)
            options='-p --passphrase-file --passphrase-fd --ask --config -o --output
                -n --no-clobber --require-record -q --quiet -h --help --' ;;
        check)
            options='-p --passphrase-file --passphrase-fd --ask --config --show
                -q --quiet -h --help --' ;;
        process)
            options='-p --passphrase-file --passphrase-fd --ask --same-location
                --no-same-location --new-location --new-location-cancel
                --delete-original --no-verify -n --no-clobber --config -q --quiet
                -h --help --' ;;
        kdf)
            options='-l --length -p --passphrase-file -q --quiet -h --help' ;;
        settings)
            options='--reveal --config -h --help' ;;
        *)
            return ;;
    esac
    if [[ -z $dashdash && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        case $command in
            encrypt | decrypt) _lok_stream "$cur" ;;
        esac
        return
    fi
    case $command in
        decrypt) _lok_files "$cur" lok; _lok_stream "$cur" ;;
        check) _lok_files "$cur" lok ;;
        encrypt) _lok_files "$cur"; _lok_stream "$cur" ;;
        process) _lok_files "$cur" ;;
        settings) mapfile -t COMPREPLY < <(compgen -W 'show seal unseal' -- "$cur") ;;
    esac
}

complete -F _lok lok
