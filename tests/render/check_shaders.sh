#!/bin/sh
# Every shader of the renderer compiles as desktop GL 3.3 core and as OpenGL ES 3.0, with the
# same preambles the renderer puts in front of them.
set -eu
dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for f in "$dir"/*.vert "$dir"/*.frag; do
    name=$(basename "$f")
    stage=${name##*.}
    { echo '#version 330 core'; cat "$f"; } >"$out/desktop.$stage"
    { echo '#version 300 es'; echo 'precision highp float;'; echo 'precision highp sampler2DShadow;'; cat "$f"; } >"$out/es.$stage"
    for profile in desktop es; do
        if ! glslangValidator "$out/$profile.$stage" >"$out/log" 2>&1; then
            echo "$name ($profile):"
            cat "$out/log"
            status=1
        fi
    done
done
exit $status
