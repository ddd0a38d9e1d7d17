#!/usr/bin/env bash
# The game's window as a desktop sees it, under a virtual X server: its class (WM_CLASS) is
# the StartupWMClass of the desktop entry, so a dock puts the window under the menu's entry,
# and the icon it shows (_NET_WM_ICON) is the shipped one, pixel for pixel.
# Usage: check_desktop_window.sh PROGRAM DESKTOP_ENTRY ICON_PNG [OPTIONS...]
# (run under xvfb-run, or it starts one itself)
set -euo pipefail
program=$1 entry=$2 icon=$3
shift 3
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$entry" "$icon" "$@"
fi
want=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n "$want" ]] || {
    echo "FAIL: $entry names no StartupWMClass"
    exit 1
}

SDL_AUDIODRIVER=dummy "$program" --skip-splash --quit-after 60 "$@" &
game=$!
trap 'kill "$game" 2>/dev/null || true' EXIT
window=
while kill -0 "$game" 2>/dev/null && [[ -z "$window" ]]; do
    window=$(xwininfo -root -tree | awk '$2 == "\"Curbside\":" {print $1; exit}')
    [[ -n "$window" ]] || sleep 0.1
done
[[ -n "$window" ]] || {
    echo "FAIL: the game ended before its window showed"
    exit 1
}
# The icon as numbers (width, height, then ARGB pixels), not xprop's drawing of it.
icon_numbers() {
    xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON
}
# The icon is set right after the window is made: wait for it as for the window.
for _ in $(seq 100); do
    icon_numbers | grep -q '= [0-9]' && break
    sleep 0.1
done

failures=0
class=$(xprop -id "$window" WM_CLASS)
echo "window $window: $class"
[[ "$class" == "WM_CLASS(STRING) = \"$want\", \"$want\"" ]] || {
    echo "FAIL: the window's class is not the desktop entry's StartupWMClass $want"
    failures=$((failures + 1))
}
icon_numbers | python3 -c '
import re, struct, sys, zlib

def png_rgba(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "an 8-bit RGBA PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = [0, a, b, (a + b) // 2, a if pa <= pb and pa <= pc else b if pb <= pc else c][kind]
            line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, rows

numbers = [int(n) for n in re.findall(r"\d+", sys.stdin.read().split("=", 1)[-1])]
if len(numbers) < 2:
    sys.exit("FAIL: the window has no icon (_NET_WM_ICON)")
width, height, rows = png_rgba(sys.argv[1])
if numbers[:2] != [width, height]:
    sys.exit(f"FAIL: the window icon is {numbers[0]}x{numbers[1]}, the shipped one {width}x{height}")
wrong = 0
for y in range(height):
    for x in range(width):
        r, g, b, a = rows[y][x * 4:x * 4 + 4]
        wrong += numbers[2 + y * width + x] != (a << 24 | r << 16 | g << 8 | b)
if wrong:
    sys.exit(f"FAIL: {wrong} of the window icon pixels differ from {sys.argv[1]}")
print(f"window icon: {width}x{height}, the shipped one")
' "$icon" || failures=$((failures + 1))
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
trap - EXIT
[[ $failures -eq 0 ]] && echo "desktop window: good"
exit $((failures > 0))
