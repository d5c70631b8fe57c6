#!/usr/bin/env bash
# The real program under a window manager with a tray: it starts hidden in
# the tray, its icon opens the menu with a click, "Show Drop Target" shows the
# drop window, a later start's file runs in the progress window, and SIGTERM
# leaves the settings file sealed. Screenshots of the drop window, the open
# menu and the progress window go to the folder given as $2.
#
#   desktop_test.sh <quillmark binary> <screenshot folder>
program=$1
shots=$2
source "$(dirname "$0")/session.sh"
mkdir -p "$shots"
start_session
# Triple-DES too: slow enough for the progress window to be seen.
write_settings $'EN3DES.Caption=gamma\r\n'
start_program

wait_for 100 has_tray_icon || fail "no tray icon"
drop_target_shown && fail "the drop window shows at start"

open_tray_menu
# From the menu's top-left corner to the screen's bottom right, tray included.
read -r mx my < <(xwininfo -root -tree | grep '("quillmark"' | grep -vE '33x33|1x1|3x3' |
    grep -E ' [0-9]{2,}x[0-9]{3}\+' | head -n 1 | sed -E 's/.*\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/')
mx=$((mx > 40 ? mx - 40 : 0)); my=$((my > 20 ? my - 20 : 0))
import -window root -crop "$((1024 - mx))x$((768 - my))+$mx+$my" +repage "$shots/tray-menu.png"

# "Show Drop Target", the third item.
menu_item 3
wait_for 50 drop_target_shown || fail "Show Drop Target showed nothing"
sleep 0.3
read -r dx dy < <(drop_target)
shoot "33 33 $dx $dy" "$shots/drop-window.png" 40

# Dragging the picture moves the window, and the new place is saved.
xdotool mousemove $((dx + 10)) $((dy + 10)) mousedown 1 sleep 0.2 \
    mousemove $((dx + 60)) $((dy + 40)) sleep 0.2 mousemove $((dx + 110)) $((dy + 60)) sleep 0.2 mouseup 1
placed="NormPos=$((dx + 100)),$((dy + 50)),$((dx + 133)),$((dy + 83))"
saved_at() { tr -d '\r' <"$XDG_CONFIG_HOME/Quillmark/placement.ini" | grep -qx "$1"; }
wait_for 50 saved_at "$placed" ||
    fail "the drag did not save $placed: $(cat "$XDG_CONFIG_HOME/Quillmark/placement.ini" 2>&1)"

# A later start hands its file over, which runs as a drop.
printf 'handed over\n' >"$work/files/small.txt"
"$program" "$work/files/small.txt" || fail "the later start failed"
wait_for 100 test -f "$work/files/small.txt.lok" || fail "the handed-over file was not processed"

# A large one keeps the progress window up, with the time left once it can be
# told; Esc cancels it: no result, the input kept, and the notice says so.
truncate -s 3G "$work/files/large.bin"
"$program" "$work/files/large.bin" || fail "the later start failed"
wait_for 100 window_shown 'Dropped File Processing' || fail "no progress window"
sleep 1.8
frame=$(frame_of 'Dropped File Processing') || fail "the progress window went too soon"
shoot "$frame" "$shots/progress-window.png" 10
# Beside the square, not over it (the next drop must reach it), and without
# the keyboard, which stays where the person was typing.
read -r pw ph px py <<<"$frame"
read -r dx dy < <(drop_target) || fail "no square"
((dx + 33 <= px || dx >= px + pw || dy + 33 <= py || dy >= py + ph)) ||
    fail "the progress window ($frame) covers the square at $dx,$dy"
[[ $(xdotool getactivewindow getwindowname 2>/dev/null) != 'Dropped File Processing' ]] ||
    fail "the progress window took the keyboard"
press_in_window 'Dropped File Processing' Escape
wait_for 100 sh -c "! xdotool search --onlyvisible --name '^Dropped File Processing\$'" ||
    fail "Esc did not stop the file"
[[ ! -e $work/files/large.bin.lok ]] || fail "a cancelled file left a result"
[[ $(stat -c %s "$work/files/large.bin") -eq $((3 << 30)) ]] || fail "the input changed"
wait_for 50 grep -q '"summary": "Cancelled at large.bin"' "$notices" ||
    fail "no notice of the cancel: $(cat "$notices")"

end_program
head -c 5 "$work/cfg/quillmark.ini" | grep -q '\[Set\]' && fail "settings file left in the clear"
cmp -s "$work/cfg/quillmark.ini" "$work/cfg/quillmark.cfg" || fail "settings file and working copy differ"
echo "PASS: screenshots in $shots"
