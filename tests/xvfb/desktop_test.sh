#!/usr/bin/env bash
# The real program on a virtual X display with a tray host: it starts hidden
# in the tray, its icon opens the menu with a click, "Show Drop Target" shows
# the drop window, a later start's file runs in the progress window, and
# SIGTERM leaves the settings file sealed. Screenshots of the drop window, the
# open menu and the progress window go to the folder given as $2.
#
#   desktop_test.sh <quillmark binary> <screenshot folder>
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until the command succeeds, at most $1 tenths of a second.
wait_for() {
    local tenths=$1; shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"
trayer --edge bottom --align right --widthtype pixel --width 160 --height 32 \
    --transparent false --tint 0xdddddd >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for 50 xwininfo -name panel || fail "no tray host"

mkdir -p "$work"/{cfg,home,run,tmp,files}
chmod 700 "$work/run"
# Set up already (no first-run window), systems 1 and 4 on.
printf '[Set]\r\nENBLOWFISH.Caption=alpha\r\nENDRDL.Caption=omega\r\nsamelock.Checked=True\r\nfirstrun.Checked=False\r\n' \
    >"$work/cfg/quillmark.ini"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    TMPDIR="$work/tmp" QUILLMARK_CONFIG_DIR="$work/cfg"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$program" >"$work/quillmark.log" 2>&1 &
qm=$!
pids+=($qm)

# The icon: the program's window inside the tray host's panel.
tray_icon() { xwininfo -root -tree | awk '/"panel"/ {p = 1; next} p && /\("quillmark"/ {print; exit}'; }
has_tray_icon() { [[ -n $(tray_icon) ]]; }
wait_for 100 has_tray_icon || fail "no tray icon: $(cat "$work/quillmark.log")"
read -r w h x y < <(tray_icon | sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/')
xwininfo -root -tree | grep -q '33x33' && fail "the drop window shows at start"

# Popup windows of the program that are mapped and at least menu-sized.
menu_open() { xwininfo -root -tree | grep '("quillmark"' | grep -vE '33x33|1x1|3x3' | grep -qE ' [0-9]{2,}x[0-9]{3}\+'; }
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
wait_for 50 menu_open || fail "a click on the tray icon opened no menu"
sleep 0.3
# From the menu's top-left corner to the screen's bottom right, tray included.
read -r mx my < <(xwininfo -root -tree | grep '("quillmark"' | grep -vE '33x33|1x1|3x3' |
    grep -E ' [0-9]{2,}x[0-9]{3}\+' | head -n 1 | sed -E 's/.*\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/')
mx=$((mx > 40 ? mx - 40 : 0)); my=$((my > 20 ? my - 20 : 0))
import -window root -crop "$((1024 - mx))x$((768 - my))+$mx+$my" +repage "$shots/tray-menu.png"

# "Show Drop Target", the third item.
xdotool key Down Down Down Return
wait_for 50 sh -c "xwininfo -root -tree | grep -q '33x33'" || fail "Show Drop Target showed nothing"
sleep 0.3
read -r dx dy < <(xwininfo -root -tree | grep '33x33' | sed -E 's/.*\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2/')
import -window root -crop "113x113+$((dx - 40))+$((dy - 40))" +repage "$shots/drop-window.png"

# Dragging the picture moves the window, and the new place is saved.
xdotool mousemove $((dx + 10)) $((dy + 10)) mousedown 1 sleep 0.2 \
    mousemove $((dx + 60)) $((dy + 40)) sleep 0.2 mousemove $((dx + 110)) $((dy + 60)) sleep 0.2 mouseup 1
placed="NormPos=$((dx + 100)),$((dy + 50)),$((dx + 133)),$((dy + 83))"
saved_at() { tr -d '\r' <"$XDG_CONFIG_HOME/Quillmark/placement.ini" | grep -qx "$1"; }
wait_for 50 saved_at "$placed" ||
    fail "the drag did not save $placed: $(cat "$XDG_CONFIG_HOME/Quillmark/placement.ini" 2>&1)"

# A later start hands its file over; a large one keeps the progress window up.
head -c 200M /dev/zero >"$work/files/large.bin"
"$program" "$work/files/large.bin" || fail "the later start failed"
wait_for 100 xdotool search --onlyvisible --name '^Dropped File Processing$' || fail "no progress window"
sleep 1
read -r pw ph px py < <(xwininfo -name 'Dropped File Processing' |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
         /Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h, x, y}')
import -window root -crop "$((pw + 20))x$((ph + 20))+$((px - 10))+$((py - 10))" +repage \
    "$shots/progress-window.png"
wait_for 600 test -f "$work/files/large.bin.lok" || fail "the handed-over file was not processed"
[[ $(stat -c %s "$work/files/large.bin.lok") -gt $((200 * 1024 * 1024)) ]] ||
    fail "the result is not an encrypted file"

kill -TERM "$qm"
wait_for 100 sh -c "! kill -0 $qm" || fail "SIGTERM did not end the program"
head -c 5 "$work/cfg/quillmark.ini" | grep -q '\[Set\]' && fail "settings file left in the clear"
cmp -s "$work/cfg/quillmark.ini" "$work/cfg/quillmark.cfg" || fail "settings file and working copy differ"
echo "PASS: screenshots in $shots"
