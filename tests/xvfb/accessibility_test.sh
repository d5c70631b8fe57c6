#!/usr/bin/env bash
# The desktop as a screen reader meets it: the real program on a virtual
# display with its accessibility bridge on (AT-SPI on the test's own session
# bus), walked through pyatspi. A first start: its message and the passphrase
# setup, then the notice that the program went to the tray, the drop target,
# Program Settings, File Administration, About and the progress window. Every
# showing control must have a name and a role that says what it is.
#
#   accessibility_test.sh <quillmark binary>
program=$1
here=$(dirname "$0")
source "$here/session.sh"
start_session
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# The accessibility bus and its registry, started here so that they end with
# the session.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
wait_for 50 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "no accessibility bus: $(cat "$work/atspi.log")"

walk() {
    local out
    out=$(/usr/bin/python3 "$here/atspi_walk.py" "$@" 2>&1) || problems+="$1:"$'\n'"$out"$'\n'
}
problems=""
# $1 is a pattern for the title: "^$1$".
window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
focus() {
    wait_for 100 window_shown "$1" || fail "no window \"$1\""
    xdotool windowactivate --sync "$(window_of "$1")" 2>/dev/null || true
    sleep 0.8
}
gone() { wait_for 50 sh -c "! xdotool search --onlyvisible --name '^$1\$'" || fail "\"$1\" stayed"; }

# The first start: its message, then the passphrase setup (system 1's box
# has the keyboard first).
start_program
focus Information
walk Information alert
xdotool key Return
focus 'Encryption Phrases'
walk 'Encryption Phrases' dialog
xdotool key space
for step in Enter Confirm; do
    focus "$step passphrase for system 1.*"
    xdotool type --delay 20 'correct horse'
    xdotool key Return
done
focus 'Encryption Phrases'
xdotool key Return
gone 'Encryption Phrases'
wait_for 100 has_tray_icon || fail "no tray icon"

# Said once, after the first setup: where the program went and the way back.
wait_for 50 grep -q 'in the tray' "$notices" || fail "no notice that Quillmark is in the tray: $(cat "$notices")"
grep -q 'start Quillmark again' "$notices" || fail "the notice does not say how to bring the square back"

open_tray_menu
menu_item 3 # File Administration, Program Settings, Show Drop Target
wait_for 50 drop_target_shown || fail "Show Drop Target showed nothing"
sleep 0.5
walk 'Quillmark' frame

open_tray_menu
menu_item 2
focus 'Program Settings'
walk 'Program Settings' dialog
xdotool key Escape
gone 'Program Settings'

open_tray_menu
menu_item 1
focus 'File Administration'
walk 'File Administration' dialog
xdotool key Escape
gone 'File Administration'

open_tray_menu
menu_item 4 # File Administration, Program Settings, Hide Drop Target, About
focus About
walk About dialog
xdotool key Escape
gone About

# A large file handed over by a later start keeps the progress window up
# with its bar; Esc cancels it.
truncate -s 3G "$work/files/large.bin"
"$program" "$work/files/large.bin" || fail "the later start failed"
focus 'Dropped File Processing'
sleep 1
walk 'Dropped File Processing' dialog
xdotool key Escape
gone 'Dropped File Processing'

[[ -z $problems ]] || fail "controls a screen reader cannot tell:"$'\n'"$problems"
end_program
echo "PASS"
