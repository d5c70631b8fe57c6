#!/usr/bin/env bash
# Compares lok's behaviour on the sample of cases.sh with the recorded transcript.
#   check.sh LOK SOURCE_DIR
set -u
here=$(dirname "$0")
diff -u "$here/transcript.txt" <(bash "$here/cases.sh" "$1" "$2")
