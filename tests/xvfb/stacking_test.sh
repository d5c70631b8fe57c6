#!/usr/bin/env bash
# The drop target stays above other programs' windows, and every window of
# its own opens above it while it shows: Program Settings, File
# Administration, About, the progress window and a message box. The square
# keeps its place at the centre meanwhile. The order is the window manager's
# (_NET_CLIENT_LIST_STACKING, bottom to top).
#
#   stacking_test.sh <quillmark binary> <drag_source binary>
program=$1
other_program=$2
source "$(dirname "$0")/session.sh"
start_session
write_settings
start_program
wait_for 100 has_tray_icon || fail "no tray icon"

# The square's own X window, and the windows titled $1 but the square.
square_id() {
    local id
    for id in $(xdotool search --onlyvisible --class quillmark 2>/dev/null); do
        xwininfo -id "$id" | grep -q 'Width: 33$' && { echo "$id"; return; }
    done
}
windows_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$(square_id)"; }
# The place of window $1 in the stacking order, from the bottom; -1 when absent.
stack_place() {
    local n=0 w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x'); do
        n=$((n + 1))
        ((w == $1)) && { echo "$n"; return; }
    done
    echo -1
}
above_square() {
    local title=$1 id square
    square=$(stack_place "$(square_id)")
    [[ $square -gt 0 ]] || fail "the square is not in the stacking order"
    [[ -n $(windows_titled "$title") ]] || fail "no window \"$title\""
    for id in $(windows_titled "$title"); do
        [[ $(stack_place "$id") -gt $square ]] ||
            fail "\"$title\" opened under the drop target: $(stack_place "$id") <= $square"
    done
    [[ $(drop_target) == "$centre" ]] || fail "the square moved to $(drop_target) as \"$title\" opened"
}
wait_titled() { wait_for 100 sh -c "xdotool search --onlyvisible --name '^$1\$' | grep -vqx '$(square_id)'"; }

open_tray_menu
menu_item 3 # File Administration, Program Settings, Show Drop Target
wait_for 50 drop_target_shown || fail "Show Drop Target showed nothing"
sleep 0.3
centre=$(drop_target)
xprop -id "$(square_id)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the square is not kept above"

# Another program's window, raised after the square, stays under it.
"$other_program" >/dev/null 2>&1 &
pids+=($!)
wait_for 50 window_shown 'drag source' || fail "the other program did not show"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^drag source$' | head -n 1)"
sleep 0.3
[[ $(stack_place "$(xdotool search --onlyvisible --name '^drag source$' | head -n 1)") -lt \
    $(stack_place "$(square_id)") ]] || fail "another program's window went above the square"

# The menu's windows, each moved over the square so that it would hide it.
for item in "2 Program Settings" "1 File Administration" "4 About"; do
    open_tray_menu
    menu_item "${item%% *}"
    title=${item#* }
    wait_titled "$title" || fail "no window \"$title\""
    sleep 0.5
    above_square "$title"
    xdotool key Escape
    wait_for 50 sh -c "! xdotool search --onlyvisible --name '^$title\$'" || fail "\"$title\" stayed"
done

# The progress window of a large file handed over by a later start.
truncate -s 3G "$work/files/large.bin"
"$program" "$work/files/large.bin" || fail "the later start failed"
wait_titled 'Dropped File Processing' || fail "no progress window"
sleep 0.5
above_square 'Dropped File Processing'
press_in_window 'Dropped File Processing' Escape
wait_for 100 sh -c "! xdotool search --onlyvisible --name '^Dropped File Processing\$'" ||
    fail "Esc did not stop the file"

sleep 0.5
# A message box, over File Administration: "Encrypt Selected" (Alt+E)
# with no file chosen says to choose one first.
open_tray_menu
menu_item 1
wait_titled "File Administration" || fail "no File Administration"
xdotool windowactivate --sync "$(windows_titled 'File Administration' | head -n 1)"
sleep 0.3
xdotool key alt+e
wait_for 100 sh -c "[ \$(xdotool search --onlyvisible --name '^File Administration\$' | wc -l) -ge 2 ]" ||
    fail "no message box from Encrypt Selected"
sleep 0.5
above_square 'File Administration'
xdotool key Return
end_program
echo "PASS"
