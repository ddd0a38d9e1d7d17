// Sun (with a shadow map) plus hemisphere ambient, distance fog to the horizon colour, then
// encoded to sRGB by hand so that any framebuffer shows the same picture.
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_emissive;
in vec4 v_light;
flat in float v_fade;
uniform sampler2D u_base;    // white when the material has no texture
uniform sampler2D u_detail;  // white when there is no detail map
uniform sampler2DShadow u_shadow;
uniform float u_shadow_on;
uniform vec3 u_sun_direction;  // towards the sun
uniform vec3 u_sun_color;
uniform vec3 u_sky_color;
uniform vec3 u_ground_color;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;  // metres: start, end
uniform vec3 u_eye;
uniform float u_unlit;  // 1: light columns, their colour as it is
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

float sun_visible(vec3 n) {
    if (u_shadow_on < 0.5) return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // About 0.15 m to 0.5 m of the sun's 400 m depth range: no acne on slopes.
    float bias = 0.0004 + 0.0008 * (1.0 - max(dot(n, u_sun_direction), 0.0));
    return texture(u_shadow, vec3(p.xy, p.z - bias));
}

void main() {
#ifdef MAY_FADE
    // Only batches with a faded instance are drawn with this: a shader that may discard
    // keeps a software renderer from testing depth before shading.
    if (v_fade > 0.0 && dither_threshold(gl_FragCoord.xy) < v_fade) discard;
#endif
    vec3 n = normalize(v_normal);
    vec4 base = v_color * texture(u_base, v_uv) * texture(u_detail, v_uv);
    if (u_unlit > 0.5) {
        // Brighter towards the foot of the column, fading up into the sky.
        float fade = 1.0 - clamp(v_world.y / 60.0, 0.0, 1.0);
        o_color = vec4(pow(max(base.rgb + v_emissive.rgb, vec3(0.0)), vec3(1.0 / 2.2)),
                       base.a * (0.35 + 0.65 * fade));
        return;
    }
    float up = n.y * 0.5 + 0.5;
    vec3 ambient = mix(u_ground_color, u_sky_color, up);
    float sun = max(dot(n, u_sun_direction), 0.0) * sun_visible(n);
    vec3 lit = base.rgb * (ambient + u_sun_color * sun) + v_emissive.rgb;
    float d = distance(v_world, u_eye);
    float fog = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1.0), 0.0, 1.0);
    lit = mix(lit, u_fog_color, fog);
    o_color = vec4(pow(max(lit, vec3(0.0)), vec3(1.0 / 2.2)), base.a);
}
