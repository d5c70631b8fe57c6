#!/usr/bin/env bash
# Pictures of the passphrase setup, Program Settings and the progress window
# in another language, at scale 1 and 2, to look at for words cut off. Not a
# test; run it after a change of a catalogue or a window:
#
#   tests/xvfb/language_screenshots.sh build/app/ui/quillmark docs/de de de_DE.UTF-8 translations
#
# Writes <window>-<language>.png and <window>-<language>@2x.png into the folder.
program=$1 docs=$2 language=$3 locale=$4 catalogues=$5
here=$(dirname "$0")
source "$here/session.sh"
mkdir -p "$docs"
# Room for the windows at scale 2.
QM_XVFB_SCREEN=2048x1536x24 start_session
# The program in the language; the tools that find windows by title in a
# UTF-8 locale of their own, which every system has.
unset LANGUAGE LC_MESSAGES
export LANG=C.UTF-8 LC_ALL=C.UTF-8
in_language() { LANG=$locale LC_ALL=$locale "$@"; }
# A window's title as a pattern for xdotool.
title() { /usr/bin/python3 "$here/catalogue_text.py" --pattern "$catalogues" "$language" "$1"; }
window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
focus() {
    wait_for 100 window_shown "$1" || fail "no window \"$1\""
    xdotool windowactivate --sync "$(window_of "$1")" 2>/dev/null || true
    sleep 0.8
}
picture() { shoot "$(frame_of "$1")" "$docs/$2" 12; }

for scale in 1 2; do
    suffix=-$language
    if ((scale == 2)); then suffix+=@2x; fi
    export QT_SCALE_FACTOR=$scale
    rm -f "$work/cfg/quillmark.ini"
    # A first start: the setup, with system 4 ticked.
    in_language start_program
    focus "$(title Information)"
    xdotool key Return
    setup=$(title 'Encryption Phrases')
    focus "$setup"
    xdotool key Tab Tab Tab space
    sleep 1
    for step in Enter Confirm; do
        xdotool type --delay 20 'battery staple'
        xdotool key Return
        sleep 0.8
    done
    focus "$setup"
    picture "$setup" "passphrase-setup$suffix.png"
    xdotool key Return
    wait_for 100 has_tray_icon || fail "no tray icon"

    open_tray_menu
    menu_item 2
    settings=$(title 'Program Settings')
    focus "$settings"
    picture "$settings" "program-settings$suffix.png"
    xdotool key Escape

    truncate -s 3G "$work/files/holiday-video.mkv"
    "$program" "$work/files/holiday-video.mkv"
    progress=$(title 'Dropped File Processing')
    focus "$progress"
    sleep 1.8
    picture "$progress" "progress-window$suffix.png"
    xdotool key Escape
    wait_for 100 sh -c "! xdotool search --onlyvisible --name '^$progress\$'" || fail "Esc did not stop the file"
    end_program
    rm -f "$work/files/holiday-video.mkv"
done
echo "wrote: $(cd "$docs" && ls ./*"-$language"*.png | tr '\n' ' ')"
