// The object-id pass: each instance's colour is its object's number, drawn unlit.
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 11) in float a_fade;
uniform mat4 u_view_projection;
out vec4 v_color;
flat out float v_fade;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_color = a_color;
    v_fade = a_fade;
    gl_Position = u_view_projection * model * vec4(a_position, 1.0);
}
