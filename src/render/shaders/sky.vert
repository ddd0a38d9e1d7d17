// One triangle over the whole screen; the direction of each pixel gives its sky colour.
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(p, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(p, -1.0, 1.0);
    v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
