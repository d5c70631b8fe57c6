#!/usr/bin/env bash
# The desktop in the user's language: the real program started under a
# locale finds its catalogue and shows the catalogue's words in the tray
# menu, in Program Settings and in a notification, read as a screen reader
# reads them. Under "C" it shows the English source texts unchanged.
#
#   language_test.sh <quillmark binary> <language: de, fr or C> <locale> <translations folder>
program=$1 language=$2 locale=$3 catalogues=$4
here=$(dirname "$0")
source "$here/session.sh"
start_session
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
wait_for 50 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "no accessibility bus: $(cat "$work/atspi.log")"
unset LANGUAGE LC_MESSAGES
export LANG=$locale LC_ALL=$locale

# The catalogue's word for an English source text, "&" taken out.
text() { /usr/bin/python3 "$here/catalogue_text.py" "$catalogues" "$language" "$1" || fail "no \"$1\" for $language"; }
shown() { /usr/bin/python3 "$here/atspi_names.py" 2>/dev/null || true; }
expect_shown() {
    local where=$1 source=$2 want names
    want=$(text "$source")
    wait_for 50 sh -c "/usr/bin/python3 '$here/atspi_names.py' 2>/dev/null | grep -qxF -- '$want'" && return
    names=$(shown | tr '\n' '|')
    fail "$where does not say \"$want\" ($language for \"$source\"): $names"
}

write_settings
start_program
wait_for 100 has_tray_icon || fail "no tray icon"

read -r w h x y < <(tray_icon)
menu=$(/usr/bin/python3 "$here/atspi_names.py" --menu \
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1) || fail "no tray menu"
for source in "File Administration" "Program Settings" "Exit Application"; do
    want=$(text "$source")
    grep -qxF -- "$want" <<<"$menu" || fail "the tray menu does not say \"$want\": $(tr '\n' '|' <<<"$menu")"
done
xdotool key Escape
wait_for 50 menu_closed || fail "the menu stayed open"

open_tray_menu
menu_item 2
# Its title as a screen reader reads it (X's old WM_NAME, which xdotool
# matches, is not UTF-8).
expect_shown "the title of Program Settings" "Program Settings"
expect_shown "Program Settings" "&Update Settings"
expect_shown "Program Settings" "Cl&ear All Passphrases"
xdotool key Escape
settings=$(text "Program Settings")
wait_for 50 sh -c "! /usr/bin/python3 '$here/atspi_names.py' 2>/dev/null | grep -qxF -- '$settings'" ||
    fail "\"$settings\" stayed"

# A file handed over by a later start: its notice.
echo "a letter" >"$work/files/letter.txt"
"$program" "$work/files/letter.txt" || fail "the later start failed"
summary=$(text "%1 file encrypted")
summary=${summary//%1/1}
summaries() { /usr/bin/python3 -c 'import json, sys
for line in open(sys.argv[1], encoding="utf-8"): print(json.loads(line)["summary"])' "$notices"; }
wait_for 150 sh -c "$(declare -f summaries); notices='$notices'; summaries | grep -qxF -- '$summary'" ||
    fail "no notice \"$summary\": $(summaries | tr '\n' '|')"
end_program
echo "PASS"
