in vec3 v_direction;
uniform vec3 u_zenith;   // sRGB
uniform vec3 u_horizon;  // sRGB
layout(location = 0) out vec4 o_color;
void main() {
    float up = clamp(normalize(v_direction).y, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, sqrt(up)), 1.0);
}
