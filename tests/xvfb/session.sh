# A desktop session of its own for the tests that run the real program:
# a virtual X display, the openbox window manager, the trayer tray host, a
# private session bus with a notification server that records every notice,
# and a scratch home (QM_XVFB_SCREEN: the screen, 1024x768x24 unless set).
# Sourced by the test scripts:
#
#   source session.sh; start_session [--no-tray]
#
# Afterwards: $work (scratch folder, removed at exit), $DISPLAY, $HOME and the
# XDG folders under $work, $notices (the notification server's record, one
# JSON object a line), and the helpers below.

set -euo pipefail

work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for ((p = ${#pids[@]} - 1; p >= 0; p--)); do kill "${pids[p]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    local i
    for ((i = 0; i < ${#FUNCNAME[@]} - 1; i++)); do
        echo "  at ${BASH_SOURCE[i + 1]##*/}:${BASH_LINENO[i]} ${FUNCNAME[i + 1]}" >&2
    done
    [[ -f $work/quillmark.log ]] && sed 's/^/  quillmark: /' "$work/quillmark.log" >&2
    # What a failure's cause is likely to show: the windows then shown, and
    # the notices recorded.
    local id
    for id in $(xdotool search --onlyvisible --class quillmark 2>/dev/null); do
        echo "  window: $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    [[ -f ${notices:-} ]] && sed 's/^/  notice: /' "$notices" >&2
    [[ -n ${QM_XVFB_KEEP:-} ]] && cp -r "$work" "$QM_XVFB_KEEP" && import -window root "$QM_XVFB_KEEP/screen.png"
    exit 1
}

# Waits until the command succeeds, at most $1 tenths of a second.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

start_session() {
    local tray=1
    [[ ${1:-} == --no-tray ]] && tray=0

    # A display of our own: Xvfb picks a free number and writes it to fd 3.
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 "${QM_XVFB_SCREEN:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    local display
    read -r -t 10 display <&3 || fail "Xvfb did not start"
    exec 3>&-
    export DISPLAY=":$display"

    mkdir -p "$work"/{cfg,home/.config,home/.local/share,run,tmp,files}
    chmod 700 "$work/run"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" \
        TMPDIR="$work/tmp" QUILLMARK_CONFIG_DIR="$work/cfg"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER

    dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" \
        >"$work/dbus.log" 2>&1 &
    pids+=($!)
    wait_for 50 test -s "$work/bus" || fail "no session bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
    notices="$work/notices.jsonl"
    : >"$notices"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/notification_server.py" "$notices" \
        >"$work/notifications.log" 2>&1 &
    pids+=($!)
    wait_for 50 grep -q ready "$work/notifications.log" ||
        fail "no notification server: $(cat "$work/notifications.log")"

    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "openbox did not start"
    if ((tray)); then
        trayer --edge bottom --align right --widthtype pixel --width 160 --height 32 \
            --transparent false --tint 0xdddddd >"$work/trayer.log" 2>&1 &
        pids+=($!)
        wait_for 50 xwininfo -name panel || fail "no tray host"
    fi
}

# Set up already (no first-run window), systems 1 and 4 on; extra lines ($1)
# go into the settings as they are.
write_settings() {
    printf '[Set]\r\nENBLOWFISH.Caption=alpha\r\nENDRDL.Caption=omega\r\nsamelock.Checked=True\r\nfirstrun.Checked=False\r\n%s' \
        "${1:-}" >"$work/cfg/quillmark.ini"
}

# Starts the program in the background as $qm; its output goes to quillmark.log.
start_program() {
    "$program" "$@" >>"$work/quillmark.log" 2>&1 &
    qm=$!
    pids+=($qm)
}

# Ends it as the session does, and waits until it is gone.
end_program() {
    kill -TERM "$qm" 2>/dev/null || true
    wait_for 100 sh -c "! kill -0 $qm" || fail "SIGTERM did not end the program"
}

# The tray icon, as "width height x y" of the program's window in the panel.
tray_icon() {
    xwininfo -root -tree | awk '/"panel"/ {p = 1; next} p && /\("quillmark"/ {print; exit}' |
        sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/'
}
has_tray_icon() { [[ -n $(tray_icon) ]]; }

# The drop target's top-left corner on the screen, "x y"; empty while hidden.
drop_target() {
    local id
    for id in $(xdotool search --onlyvisible --class quillmark 2>/dev/null); do
        if xwininfo -id "$id" | grep -q 'Width: 33$'; then
            xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                END {print x, y}'
            return
        fi
    done
}
drop_target_shown() { [[ -n $(drop_target) ]]; }
drop_target_hidden() { [[ -z $(drop_target) ]]; }

# A visible window of the program whose title is exactly $1.
window_shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# The menu opened from the tray icon.
open_tray_menu() {
    local w h x y
    read -r w h x y < <(tray_icon)
    wait_for 50 menu_closed || fail "a menu was still open"
    # A click right after a menu closed can be taken as the end of that menu
    # and open nothing: clicked again while no menu shows.
    local attempt
    for attempt in 1 2 3; do
        xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
        if wait_for 20 menu_open; then
            sleep 0.3
            return
        fi
    done
    fail "a click on the tray icon opened no menu"
}
# A shown popup of the program that is at least menu-sized. Qt keeps a menu's
# window once made, so only a viewable one counts.
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --class quillmark 2>/dev/null); do
        xwininfo -id "$id" | awk '/Height:/ {h = $NF} /Override Redirect State: yes/ {o = 1}
            END {exit !(o && h >= 100)}' && return 0
    done
    return 1
}
# Waits until no menu of the program shows.
menu_closed() { ! menu_open; }

# Picks an item of the open menu by its place: $1 Down presses, then Return.
# Separators are skipped by the keyboard.
menu_item() {
    local keys=() i
    for ((i = 0; i < $1; i++)); do keys+=(Down); done
    xdotool key "${keys[@]}" Return
    wait_for 50 menu_closed || fail "the menu stayed open after its item $1"
}

# Activates the window titled exactly $1 and presses key $2 in it. Not
# "xdotool ... windowactivate key": a key aimed at a window whose focus goes
# as the key is pressed (Esc hides the progress window) is released by a
# synthetic event, and the server keeps the key down; its repeats then close
# every menu that opens.
press_in_window() {
    xdotool search --onlyvisible --name "^$1\$" windowactivate --sync >/dev/null
    xdotool key "$2"
}

# Saves the screen region "w h x y" (grown by $3 pixels on every side) as $2.
shoot() {
    local w h x y
    read -r w h x y <<<"$1"
    local m=${3:-0}
    x=$((x - m < 0 ? 0 : x - m)); y=$((y - m < 0 ? 0 : y - m))
    import -window root -crop "$((w + 2 * m))x$((h + 2 * m))+$x+$y" +repage "$2"
}

# A top-level window's frame on the screen (window manager decorations
# included), "w h x y", found by its exact title.
frame_of() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
    [[ -n $id ]] || return 1
    local frame=$id parent
    # Up to the child of the root window: the window manager's frame.
    while parent=$(xwininfo -id "$frame" -children | awk '/Parent window id:/ {print $4}') &&
        [[ $parent != "$(xwininfo -root | awk '/Window id:/ {print $4}')" ]]; do
        frame=$parent
    done
    xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h, x, y}'
}
