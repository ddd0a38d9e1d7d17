/*
 * Turns two named shader texts into a linked GL program and remembers where its uniforms are.
 * build() sends each text through compile(), links the pair and hands back any failure as text;
 * afterwards the set() calls find their locations through uniform() and its cache. The order is
 * build(), use(), then set(), because glUniform calls write to whichever program is in use.
 */
#include "render/gl_program.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace render {

namespace {

const std::pair<const char*, const char*> kShaders[] = {
#include "render/shader_table.inc"
};

bool is_es() {
    return epoxy_is_desktop_gl() == 0;
}

GLuint compile(GLenum stage, const std::string& name, const std::string& defines,
               std::string& error) {
    const char* body = shader_source(name);
    if (!body) {
        error = "no shader " + name;
        return 0;
    }
    // GLSL wants #version before any other code, so the preamble goes first. The three strings are
    // joined with nothing between them, so `defines` has to end its own last line.
    const char* preamble = is_es() ? "#version 300 es\nprecision highp float;\n"
                                     "precision highp sampler2DShadow;\n"
                                   : "#version 330 core\n";
    const char* parts[] = {preamble, defines.c_str(), body};
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = name + ": " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Null for an unknown name; compile() turns that into a "no shader" error.
const char* shader_source(const std::string& name) {
    for (const auto& [n, text] : kShaders)
        if (name == n) return text;
    return nullptr;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::build(const std::string& vertex, const std::string& fragment,
                             const std::string& defines) {
    std::string error;
    GLuint v = compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!v) return error;
    GLuint f = compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!f) {
        glDeleteShader(v);
        return error;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders are only marked here and live on until the program itself is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        return vertex + " + " + fragment + ": " + log;
    }
    return {};
}

// A name the linked program lacks gives -1. That is cached as well, and glUniform calls ignore it
// silently.
GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint at = glGetUniformLocation(id_, name);
    uniforms_[name] = at;
    return at;
}

void GlProgram::set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace render
