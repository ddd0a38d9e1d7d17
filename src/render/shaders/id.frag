// The object-id pass: each pixel the number of the object drawn there, without the pixels a
// faded solid lets through (as the lit pass drops them).
in vec4 v_color;
flat in float v_fade;
layout(location = 0) out vec4 o_color;

// Screen-door fading: a 4 x 4 ordered dither gives each pixel a threshold in (0, 1), all 16
// once; a fragment whose threshold is under its fade is dropped. Every faded solid uses the
// same pattern, so two faded layers keep the same pixels and what stands behind them shows
// through the rest, with no sorting. The object-id pass drops the same pixels.
float dither_threshold(vec2 frag) {
    ivec2 p = ivec2(mod(frag, 4.0));
    const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0,
                                      1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    return (order[p.x + 4 * p.y] + 0.5) / 16.0;
}

void main() {
    if (v_fade > 0.0 && dither_threshold(gl_FragCoord.xy) < v_fade) discard;
    o_color = v_color;
}
