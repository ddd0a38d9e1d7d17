// The world's solids: one instanced draw per mesh, each instance a model matrix and a colour.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;     // linear tint times base colour
layout(location = 8) in vec4 a_emissive;  // linear, added after light; a: replace the vertex's
layout(location = 9) in vec4 a_vertex_color;     // the model's material, baked
layout(location = 10) in vec3 a_vertex_emissive;
layout(location = 11) in float a_fade;  // 0 solid .. 1 gone, dithered
uniform mat4 u_view_projection;
uniform mat4 u_light_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_emissive;
out vec4 v_light;
flat out float v_fade;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(model) * a_normal;
    v_uv = a_uv;
    v_color = a_color * mix(a_vertex_color, vec4(1.0), a_emissive.a);
    v_emissive = vec4(a_emissive.rgb + a_vertex_emissive * (1.0 - a_emissive.a), 0.0);
    v_light = u_light_projection * world;
    v_fade = a_fade;
    gl_Position = u_view_projection * world;
}
