#pragma once
// 2D drawing in GL for the painters of the UI, the ads, the splash clip and the menu stages:
// filled rectangles, filled convex polygons, textured quads, in window pixels with y down.
// Needs: a current GL 3.3 core (or ES 3.0) context for its whole life.
// How: vertices (position, texture coordinate, colour) gather in one buffer and go to the GPU
// in one draw per run of the same texture (flush()); untextured shapes use a white texel, so
// rectangles and text between two images share a draw.

#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/color.hpp"
#include "render/gl_program.hpp"

namespace render {

class Canvas {
  public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const std::string& error() const { return error_; }  // empty when the canvas can draw

    // The drawing size in pixels for the frame (the render resolution, not the window's).
    void begin(glm::vec2 size);
    glm::vec2 size() const { return size_; }

    void fill(SDL_FRect r, engine::Color c);
    void fill_convex(const std::vector<glm::vec2>& points, engine::Color c);
    void image(GLuint texture, SDL_FRect r, engine::Color tint = {});
    // Part of a texture: `uv` in texture units (0..1), its y down from the first row.
    void image_part(GLuint texture, SDL_FRect r, SDL_FRect uv, engine::Color tint);
    void flush();  // sends what gathered; also at a texture change and before 3D drawing
    // Drawing from now on only inside `r` (window pixels, y down), or anywhere for none.
    void clip(const SDL_FRect* r);

    // An RGBA texture (rows top first); the caller deletes it with glDeleteTextures.
    static GLuint make_texture(const uint8_t* rgba, int w, int h, bool smooth);

    int draw_calls() const { return draw_calls_; }

    // In a dry run what would be drawn is only summed into digest(), nothing reaches GL: a
    // frame whose drawing comes out the same as the last one's need not be drawn again.
    void set_dry_run(bool dry) { dry_run_ = dry; }
    // Of everything drawn (or dry-run) since begin(): textures, vertices, clips.
    uint64_t digest() const { return digest_; }
    // Frames begun on this canvas so far, by anyone (a clip screen draws on it too).
    uint64_t begun() const { return begun_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void use_texture(GLuint texture);
    void add_to_digest(const void* bytes, size_t n);

    GlProgram program_;
    std::string error_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0, texture_ = 0;
    glm::vec2 size_{1, 1};
    std::vector<Vertex> vertices_;
    int draw_calls_ = 0;
    bool dry_run_ = false;
    uint64_t digest_ = 0, begun_ = 0;
};

}  // namespace render
