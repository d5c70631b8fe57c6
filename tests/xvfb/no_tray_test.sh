#!/usr/bin/env bash
# Without a tray: the drop target shows at start, its menu opens on it, and
# after "Hide Drop Target" a second start without a file brings it back (the
# running copy shows and raises it) and ends at once.
#
#   no_tray_test.sh <quillmark binary>
program=$1
source "$(dirname "$0")/session.sh"
start_session --no-tray
write_settings
start_program
wait_for 100 drop_target_shown || fail "without a tray the drop target did not show"

# Its menu, from a right click on it: "Hide Drop Target" is the third item
# the keyboard reaches (File Administration, Program Settings, Hide).
read -r dx dy < <(drop_target)
xdotool mousemove $((dx + 10)) $((dy + 10)) click 3
wait_for 50 menu_open || fail "a right click on the drop target opened no menu"
sleep 0.3
menu_item 3
wait_for 50 drop_target_hidden || fail "Hide Drop Target left it shown"

# The way back: start the program again, here with the activation token a
# Wayland session gives a start, which goes along and is no file.
XDG_ACTIVATION_TOKEN=token-1 "$program" || fail "the second start failed"
wait_for 50 drop_target_shown || fail "a second start did not bring the drop target back"
[[ $(drop_target) == "$dx $dy" ]] || fail "it came back at $(drop_target), not $dx $dy"
kill -0 "$qm" || fail "the first copy is gone"
grep -q "token-1" "$work/quillmark.log" && fail "the token was taken for a file: $(cat "$work/quillmark.log")"
end_program
echo "PASS"
