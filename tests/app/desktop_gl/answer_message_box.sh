#!/usr/bin/env bash
# Runs a program that may show a message box (under an X server), and answers the box as a
# player would, with Return. Writes the box's title and size to REPORT ("none" when no box
# showed while the program ran), and exits with the program's exit code.
# Usage: answer_message_box.sh REPORT TITLE PROGRAM [ARGS...]
set -uo pipefail
report=$1 title=$2
shift 2
"$@" &
program=$!
echo none >"$report"
# Return is pressed again while the box stays up: one pressed before the box listens is lost.
while kill -0 "$program" 2>/dev/null; do
    info=$(xwininfo -name "$title" 2>/dev/null)
    if [[ -n "$info" ]]; then
        size=$(awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' <<<"$info")
        echo "$title $size" >"$report"
        xdotool key --window "$(awk '/Window id:/ {print $4}' <<<"$info")" Return 2>/dev/null
    fi
    sleep 0.1
done
wait "$program"
