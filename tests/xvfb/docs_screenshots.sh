#!/usr/bin/env bash
# Retakes the pictures in docs/ from the real program, as a person meets it:
# a first start under the openbox window manager with the trayer tray on a
# virtual display, driven by the keyboard and the mouse. Not a test; run it
# after a change that shows:
#
#   tests/xvfb/docs_screenshots.sh build/app/ui/quillmark docs
program=$1
docs=$2
source "$(dirname "$0")/session.sh"
mkdir -p "$docs"
start_session
# A short home folder for the pictures: /tmp/ann.
[[ -e /tmp/ann ]] && fail "/tmp/ann is in the way"
mkdir /tmp/ann
trap 'rm -rf /tmp/ann; cleanup' EXIT
export HOME=/tmp/ann XDG_CONFIG_HOME=/tmp/ann/.config XDG_DATA_HOME=/tmp/ann/.local/share

# A home with some files, and File Administration left in Documents last time.
mkdir -p "$HOME"/{Desktop,Music,Pictures,Videos} "$HOME/Documents/Invoices" "$HOME/Documents/Letters"
for name in "budget-2024.ods" "letter to Ann.odt" "notes.txt" "passport.pdf" \
    "taxes-2023.pdf.lok" "contracts.zip.lok"; do
    printf 'sample content of %s\n' "$name" >"$HOME/Documents/$name"
done
mkdir -p "$XDG_CONFIG_HOME/Quillmark"
printf '[Software\\Quillmark\\TForm6]\r\nFolder=%s\r\n' "$HOME/Documents" \
    >"$XDG_CONFIG_HOME/Quillmark/placement.ini"

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
# Waits for a window, gives it the keyboard and lets it paint.
focus() {
    wait_for 100 window_shown "$1" || fail "no window \"$1\""
    xdotool windowactivate --sync "$(window_of "$1")" 2>/dev/null || true
    sleep 0.6
}
picture() { shoot "$(frame_of "$1")" "$docs/$2" "${3:-0}"; }

# The first start: its message, then the passphrase setup. Window names are
# regular expressions: the prompts' parentheses are escaped.
start_program
focus Information
xdotool key Return
focus 'Encryption Phrases'
# Tab to system 1's box and tick it: the prompts for its passphrase.
xdotool key space
focus 'Enter passphrase for system 1 \(Blowfish\)'
xdotool type --delay 40 'correct horse'
picture 'Enter passphrase for system 1 \(Blowfish\)' password-prompt.png 12
xdotool key Return
focus 'Confirm passphrase for system 1 \(Blowfish\)'
xdotool type --delay 40 'correct horse'
xdotool key Return
focus 'Encryption Phrases'
# System 4 too (boxes in two columns: 1 2 / 3 4).
xdotool key Tab Tab Tab space
focus 'Enter passphrase for system 4 \(AES-256\)'
xdotool type --delay 40 'battery staple'
xdotool key Return
focus 'Confirm passphrase for system 4 \(AES-256\)'
xdotool type --delay 40 'battery staple'
xdotool key Return
focus 'Encryption Phrases'
picture 'Encryption Phrases' passphrase-setup.png 12
xdotool key Return
wait_for 50 sh -c "! xdotool search --onlyvisible --name '^Encryption Phrases\$'" ||
    fail "Finished did not close the setup"
wait_for 100 has_tray_icon || fail "no tray icon"

# The tray menu, from the menu's corner to the tray.
open_tray_menu
read -r mx my < <(xwininfo -root -tree | grep '("quillmark"' | grep -vE '33x33|1x1|3x3' |
    grep -E ' [0-9]{2,}x[0-9]{3}\+' | head -n 1 | sed -E 's/.*\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/')
mx=$((mx > 40 ? mx - 40 : 0)); my=$((my > 20 ? my - 20 : 0))
xdotool key Down Down Down
sleep 0.3
import -window root -crop "$((1024 - mx))x$((768 - my))+$mx+$my" +repage "$docs/tray-menu.png"
xdotool key Return
wait_for 50 drop_target_shown || fail "Show Drop Target showed nothing"
sleep 0.5
read -r dx dy < <(drop_target)
# Out of the way of the windows to come.
xdotool mousemove $((dx + 10)) $((dy + 10)) mousedown 1 mousemove $((dx + 30)) $((dy + 10)) \
    sleep 0.1 mousemove 70 690 sleep 0.1 mouseup 1
sleep 0.5
read -r dx dy < <(drop_target)
xdotool mousemove 600 600
sleep 0.3
shoot "33 33 $dx $dy" "$docs/drop-window.png" 40

# Program Settings.
open_tray_menu
menu_item 2
focus 'Program Settings'
picture 'Program Settings' program-settings.png 12
xdotool key Escape

# File Administration, in Documents: notes.txt encrypted by the keyboard,
# which is left on "Decrypt Selected".
open_tray_menu
menu_item 1
focus 'File Administration'
win=$(window_of 'File Administration')
xdotool windowmove "$win" 150 90
sleep 0.3
# Tab from the drive chooser: the tree, the unencrypted files.
xdotool key Tab Tab Down Down
sleep 0.2
xdotool key Tab space
sleep 1
xdotool key Tab
sleep 0.3
picture 'File Administration' file-administration.png 12

xdotool key Escape 2>/dev/null || true

# A large file handed over by a later start: the progress window with the
# time left; Esc cancels it.
truncate -s 3G "$HOME/Videos/holiday-video.mkv"
"$program" "$HOME/Videos/holiday-video.mkv"
wait_for 100 window_shown 'Dropped File Processing' || fail "no progress window"
sleep 1.8
picture 'Dropped File Processing' progress-window.png 12
press_in_window 'Dropped File Processing' Escape
echo "wrote: $(cd "$docs" && ls ./*.png | tr '\n' ' ')"
end_program
