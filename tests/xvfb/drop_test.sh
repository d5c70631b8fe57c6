#!/usr/bin/env bash
# Files dragged from another program onto the drop target, under a window
# manager with a tray: the files are processed and a desktop notification
# says how many and where, or what was left out, also while Program
# Settings is open; a name that is not UTF-8 is the file's own; a quick
# click does not stick the square to the pointer; a dragged square is where
# it was left after "Exit Application" and after SIGTERM, at the next start.
#
#   drop_test.sh <quillmark binary> <drag_source binary>
program=$1
drag_source=$2
source "$(dirname "$0")/session.sh"
start_session
# The portable cipher code, several times slower than the machine's own: the
# large file below must still be running while the next file is dropped,
# however fast this machine encrypts.
export QUILLMARK_CIPHER_PORTABLE=1
write_settings
start_program
wait_for 100 has_tray_icon || fail "no tray icon"

show_drop_target() {
    open_tray_menu
    menu_item 3
    wait_for 50 drop_target_shown || fail "Show Drop Target showed nothing"
    sleep 0.3
}
show_drop_target

# The notices recorded so far, one "summary|body" a line (body lines joined by "/").
notices() {
    /usr/bin/python3 -c 'import json, sys
for line in open(sys.argv[1]):
    n = json.loads(line)
    print(n["summary"] + "|" + n["body"].replace("\n", "/"))' "$notices"
}
notice_count() { [[ $(wc -l <"$notices") -ge $1 ]]; }

# Drags from the source window (left at 40,40) onto the square and lets go
# once the square has answered that it takes the files: on a busy machine its
# answer can come later than any fixed pause. The source stays until the next
# drag, as a file manager stays: the square reads the files from it after the
# drag has ended for the source.
source_pid=
drag_onto_target() {
    if [[ -n $source_pid ]]; then
        kill "$source_pid" 2>/dev/null || true
        wait "$source_pid" 2>/dev/null || true
        wait_for 50 sh -c "! xdotool search --onlyvisible --name '^drag source\$'" ||
            fail "the last drag source stayed"
    fi
    "$drag_source" "$@" >"$work/source.log" 2>"$work/source.err" &
    source_pid=$!
    pids+=($source_pid)
    wait_for 50 window_shown 'drag source' || fail "the drag source did not show"
    sleep 0.3
    local sx sy
    read -r _ _ sx sy < <(frame_of 'drag source')
    read -r dx dy < <(drop_target)
    xdotool mousemove $((sx + 60)) $((sy + 50)) mousedown 1 sleep 0.2 \
        mousemove $((sx + 90)) $((sy + 70)) sleep 0.2 \
        mousemove $((dx + 12)) $((dy + 12)) sleep 0.3 \
        mousemove $((dx + 16)) $((dy + 16))
    wait_for 100 grep -q "offered copy" "$work/source.err" ||
        echo "the square offered nothing: $(cat "$work/source.err")" >&2
    xdotool mouseup 1
    wait_for 50 grep -q . "$work/source.log" || fail "the drag did not end"
    dropped_as=$(cat "$work/source.log")
}

# Two files: both encrypted beside themselves, one notice saying so.
mkdir -p "$work/files/docs" "$work/files/a folder"
printf 'first\n' >"$work/files/docs/one.txt"
printf 'second\n' >"$work/files/docs/two.txt"
drag_onto_target "$work/files/docs/one.txt" "$work/files/docs/two.txt"
[[ $dropped_as == copy ]] || fail "the drop was answered '$dropped_as', not copy"
wait_for 100 notice_count 1 || fail "no notification after the drop (the drag ended as '$dropped_as')"
[[ -f $work/files/docs/one.txt.lok && -f $work/files/docs/two.txt.lok ]] ||
    fail "the dropped files were not encrypted: $(ls "$work/files/docs")"
want="2 files encrypted|Saved in $work/files/docs"
[[ $(notices | sed -n 1p) == "$want" ]] || fail "notice '$(notices | sed -n 1p)', wanted '$want'"
app=$(/usr/bin/python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["app"])' "$notices")
[[ $app == "Quillmark" ]] || fail "the notice came from '$app'"
# It times out (nothing is at risk), and its "Details" open the drop's log.
read -r nid actions urgency < <(/usr/bin/python3 -c 'import json,sys
n = json.loads(open(sys.argv[1]).readline()); print(n["id"], ",".join(n["actions"]), n["urgency"])' "$notices")
[[ $actions == "details,Details" ]] || fail "the notice offers '$actions', not Details"
[[ $urgency == 1 ]] || fail "the notice's urgency is $urgency, not normal"
dbus-send --session --type=method_call --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.Notifications.Invoke "uint32:$nid" string:details
wait_for 100 window_shown "Last Drop's Log" || fail "Details opened no log"
press_in_window "Last Drop's Log" Escape
wait_for 50 sh -c "! xdotool search --onlyvisible --name \"^Last Drop's Log\$\"" || fail "the log stayed"

# A folder among the files: left out, and the notice says so.
drag_onto_target "$work/files/a folder" "$work/files/docs/one.txt.lok"
wait_for 100 notice_count 2 || fail "no notification after the second drop (the drag ended as '$dropped_as')"
# one.txt is still there: it goes to the trash, and the notice says so.
want="1 file decrypted|Saved in $work/files/docs/The file that had the name $work/files/docs/one.txt went to the trash."
want+="/Restore it from the trash to get it back./Left out, not a regular file: $work/files/a folder"
[[ $(notices | sed -n 2p) == "$want" ]] || fail "notice '$(notices | sed -n 2p)', wanted '$want'"
grep -q "a folder: Not a regular file" "$work/quillmark.log" || fail "no line on stderr for the folder"

# While a large file runs (on the worker thread), a file dropped meanwhile
# is queued and said to be, and the tray menu and the About box answer: all
# before the large file's result is named. Sparse, so it costs no disk to read.
mkdir -p "$work/files/large" "$work/files/queued"
truncate -s 3G "$work/files/large/big.bin"
printf 'third\n' >"$work/files/queued/three.txt"
# The progress window opens at the centre, above the square: the square goes
# below it first, where the next drop can reach it.
read -r dx dy < <(drop_target)
xdotool mousemove $((dx + 10)) $((dy + 10)) mousedown 1 sleep 0.2 mousemove $((dx + 40)) $((dy + 30)) \
    sleep 0.3 mousemove $((dx + 10)) $((dy + 260)) sleep 0.3 mouseup 1
sleep 0.3
drag_onto_target "$work/files/large/big.bin"
wait_for 100 window_shown 'Dropped File Processing' || fail "no progress window for the large file"
drag_onto_target "$work/files/queued/three.txt"
wait_for 100 notice_count 3 || fail "no notice for the file dropped during a run (the drag ended as '$dropped_as')"
want="1 file queued|They will be processed when the work before them has finished."
[[ $(notices | sed -n 3p) == "$want" ]] || fail "notice '$(notices | sed -n 3p)', wanted '$want'"
open_tray_menu
menu_item 4 # File Administration, Program Settings, Hide, About
wait_for 100 window_shown About || fail "the About box did not open while a file ran"
[[ ! -e $work/files/large/big.bin.lok && ! -e $work/files/queued/three.txt.lok ]] ||
    fail "a result was named before the menu and the About box answered"
xdotool key Escape
wait_for 100 sh -c "! xdotool search --onlyvisible --name '^About\$'" || fail "About did not close"
wait_for 1800 notice_count 5 || fail "the large file and the queued one did not both end"
[[ $(notices | sed -n 4p) == "1 file encrypted|Saved in $work/files/large" ]] ||
    fail "notice '$(notices | sed -n 4p)' for the large file"
[[ $(notices | sed -n 5p) == "1 file encrypted|Saved in $work/files/queued" ]] ||
    fail "notice '$(notices | sed -n 5p)' for the queued file: not after the large one"
[[ $(stat -c %s "$work/files/large/big.bin.lok") -gt $((3 << 30)) ]] || fail "the large result is short"
rm -rf "$work/files/large"

# While Program Settings is open (moved off the square), a drop on the square
# is taken and processed, and the window stays.
printf 'fourth\n' >"$work/files/queued/four.txt"
open_tray_menu
menu_item 2
wait_for 100 window_shown 'Program Settings' || fail "no Program Settings"
xdotool windowmove "$(xdotool search --onlyvisible --name '^Program Settings$' | head -n 1)" 560 0
sleep 0.5
drag_onto_target "$work/files/queued/four.txt"
[[ $dropped_as == copy ]] || fail "a drop while Program Settings was open was answered '$dropped_as'"
wait_for 100 notice_count 6 || fail "no notice for the drop while Program Settings was open"
[[ $(notices | sed -n 6p) == "1 file encrypted|Saved in $work/files/queued" ]] ||
    fail "notice '$(notices | sed -n 6p)' for the drop while Program Settings was open"
window_shown 'Program Settings' || fail "Program Settings closed as the file was dropped"
press_in_window 'Program Settings' Escape
wait_for 50 sh -c "! xdotool search --onlyvisible --name '^Program Settings\$'" ||
    fail "Program Settings stayed"

# A name that is not UTF-8 (0xFF, and a newline), beside the file its U+FFFD
# spelling names: the dropped file's own bytes are processed.
name=$'n\xff\nl.txt' lookalike=$'n\xef\xbf\xbd\nl.txt'
printf 'its own\n' >"$work/files/queued/$name"
printf 'another\n' >"$work/files/queued/$lookalike"
drag_onto_target "$work/files/queued/$name"
wait_for 100 notice_count 7 || fail "no notice for the name that is not UTF-8 (the drag ended as '$dropped_as')"
[[ -f $work/files/queued/$name.lok && ! -e $work/files/queued/$lookalike.lok ]] ||
    fail "the name that is not UTF-8 was not processed as itself: $(ls -b "$work/files/queued")"

# A quick click (press and release at once) is no move: the square stays put
# when the pointer goes on.
read -r dx dy < <(drop_target)
xdotool mousemove $((dx + 10)) $((dy + 10)) click 1
sleep 0.5
xdotool mousemove 200 200 sleep 0.3 mousemove 260 250 sleep 0.5
[[ $(drop_target) == "$dx $dy" ]] || fail "a click stuck the square to the pointer: $(drop_target)"
xdotool click 1 # whatever a stuck move would need to end

# Dragged, paused midway, dragged on: where it is left is where the next
# start shows it, after "Exit Application" and after SIGTERM alike.
drag_square() {
    read -r dx dy < <(drop_target)
    xdotool mousemove $((dx + 10)) $((dy + 10)) mousedown 1 sleep 0.2 \
        mousemove $((dx + 40)) $((dy + 20)) sleep 0.8 \
        mousemove $((dx + 10 + $1)) $((dy + 10 + $2)) sleep 0.2 mouseup 1
    sleep 0.3
    read -r left top < <(drop_target)
    [[ $left -eq $((dx + $1)) && $top -eq $((dy + $2)) ]] ||
        fail "the drag left the square at $left,$top, not $((dx + $1)),$((dy + $2))"
}
for ending in exit signal; do
    drag_square 150 -90
    if [[ $ending == exit ]]; then
        open_tray_menu
        menu_item 5 # File Administration, Program Settings, Hide, About, Exit
    else
        kill -TERM "$qm"
    fi
    wait_for 100 sh -c "! kill -0 $qm" || fail "the program did not end ($ending)"
    start_program
    wait_for 100 has_tray_icon || fail "no tray icon after the restart"
    show_drop_target
    [[ $(drop_target) == "$left $top" ]] ||
        fail "after $ending the square came back at $(drop_target), not $left $top"
done
end_program
echo "PASS"
