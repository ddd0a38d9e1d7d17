// The kept 3D picture as it was drawn (already in sRGB), opaque.
in vec2 v_uv;
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(texture(u_picture, v_uv).rgb, 1.0);
}
