#!/usr/bin/env bash
# Runs a command with a home of its own, as private_home.cpp gives every test
# program: HOME and the XDG base folders in a fresh folder under the temporary
# folder, removed afterwards. Exits with the command's status.
#   private_home.sh COMMAND [ARGUMENTS...]
set -u
if [[ -n ${QM_TEST_PRIVATE_HOME:-} && -d $QM_TEST_PRIVATE_HOME ]]; then
    exec "$@"
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/qm-home-XXXXXX") || exit 1
trap 'chmod -R u+rwX "$root" 2>/dev/null; rm -rf "$root"' EXIT
home=$root/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache \
    XDG_RUNTIME_DIR=$root/run QM_TEST_PRIVATE_HOME=$root
unset QUILLMARK_CONFIG_DIR QUILLMARK_SETTINGS_PASSPHRASE
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$home" "$XDG_RUNTIME_DIR"
"$@"
