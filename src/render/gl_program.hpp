#pragma once
// A linked GL program made from two of the renderer's shader files, with the preamble of the
// context's profile (desktop 3.3 core or ES 3.0) put in front; uniforms looked up by name once.
// Lifetime: made and destroyed while the GL context is current.

#include <epoxy/gl.h>

#include <map>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace render {

// The text of a shader file of src/render/shaders, or empty.
const char* shader_source(const std::string& name);

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Empty, or why the program did not build (the shader's name and the driver's log).
    // `defines`: lines put after the preamble in both shaders ("#define MAY_FADE\n").
    std::string build(const std::string& vertex, const std::string& fragment,
                      const std::string& defines = {});
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);

    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, glm::vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
    void set(const char* name, glm::vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, const glm::mat4& m);

  private:
    GLuint id_ = 0;
    std::map<std::string, GLint> uniforms_;
};

}  // namespace render
