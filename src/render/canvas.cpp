/*
 * Gathers shapes as triangles and sends them to GL in runs that share a texture and a clip. The
 * fill and image calls only append vertices; use_texture() and clip() flush first when the state
 * they change would affect what is already waiting. A frame starts with begin() and needs a last
 * flush() from the caller, since begin() throws away whatever is still gathered. The digest grows
 * in flush() and clip(), so it covers a shape only once that shape has been flushed.
 */
#include "render/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {

Canvas::Canvas() {
    error_ = program_.build("canvas.vert", "canvas.frag");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the layout together with the buffer bound at each
    // glVertexAttribPointer call, so vbo_ has to be bound before them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_texture(white, 1, 1, false);
    texture_ = white_;
}

Canvas::~Canvas() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

GLuint Canvas::make_texture(const uint8_t* rgba, int w, int h, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void Canvas::begin(glm::vec2 size) {
    size_ = size;
    if (!dry_run_) glDisable(GL_SCISSOR_TEST);
    // The same start for each frame, so that digests of two frames can be compared.
    digest_ = 1469598103934665603ull;
    ++begun_;
    vertices_.clear();
    texture_ = white_;
    draw_calls_ = 0;
}

void Canvas::use_texture(GLuint texture) {
    // The flush has to come before the assignment, because it draws with texture_ and the waiting
    // vertices belong to the old one.
    if (texture != texture_) flush();
    texture_ = texture;
}

void Canvas::fill(SDL_FRect r, engine::Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    use_texture(white_);
    const Vertex a{r.x, r.y, 0, 0, c.r, c.g, c.b, c.a}, b{r.x + r.w, r.y, 1, 0, c.r, c.g, c.b, c.a},
        d{r.x, r.y + r.h, 0, 1, c.r, c.g, c.b, c.a},
        e{r.x + r.w, r.y + r.h, 1, 1, c.r, c.g, c.b, c.a};
    // Two triangles over the corners a, b, e and a, e, d, sharing the diagonal from top left to
    // bottom right.
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
}

void Canvas::fill_convex(const std::vector<glm::vec2>& p, engine::Color c) {
    if (p.size() < 3 || c.a <= 0) return;
    use_texture(white_);
    // A fan from the first point, which covers the shape properly only if it is convex and its
    // points follow the outline: 5 points give 3 triangles, 9 vertices.
    for (size_t i = 1; i + 1 < p.size(); ++i)
        for (glm::vec2 q : {p[0], p[i], p[i + 1]})
            vertices_.push_back({q.x, q.y, 0, 0, c.r, c.g, c.b, c.a});
}

void Canvas::image(GLuint texture, SDL_FRect r, engine::Color c) {
    image_part(texture, r, {0, 0, 1, 1}, c);
}

void Canvas::image_part(GLuint texture, SDL_FRect r, SDL_FRect t, engine::Color c) {
    // A texture name of 0 draws nothing. The part `t` is not checked, so a negative width or
    // height in it mirrors the picture.
    if (!texture || r.w <= 0 || r.h <= 0) return;
    use_texture(texture);
    const float u0 = t.x, v0 = t.y, u1 = t.x + t.w, v1 = t.y + t.h;
    const Vertex a{r.x, r.y, u0, v0, c.r, c.g, c.b, c.a},
        b{r.x + r.w, r.y, u1, v0, c.r, c.g, c.b, c.a},
        d{r.x, r.y + r.h, u0, v1, c.r, c.g, c.b, c.a},
        e{r.x + r.w, r.y + r.h, u1, v1, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
}

void Canvas::add_to_digest(const void* bytes, size_t n) {
    // FNV-1a: the same drawing gives the same digest.
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        digest_ ^= b[i];
        digest_ *= 1099511628211ull;
    }
}

void Canvas::clip(const SDL_FRect* r) {
    // What is waiting was meant for the previous clip, so it goes out before the scissor changes.
    flush();
    // A width of -1 stands for no clip, so that lifting the clip also marks the digest.
    const SDL_FRect none{0, 0, -1, -1};
    add_to_digest(r ? r : &none, sizeof(SDL_FRect));
    if (dry_run_) return;
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // GL counts rows from the bottom.
    const int x0 = static_cast<int>(std::floor(r->x)),
              x1 = static_cast<int>(std::ceil(r->x + r->w));
    // Edges are rounded outwards so that partly covered pixels stay in. On a canvas 600 high, a
    // clip at y 100 of height 50 becomes rows 450 to 500 from the bottom.
    const int y0 = static_cast<int>(std::floor(size_.y - (r->y + r->h)));
    const int y1 = static_cast<int>(std::ceil(size_.y - r->y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void Canvas::flush() {
    if (vertices_.empty() || !error_.empty()) {
        vertices_.clear();
        return;
    }
    add_to_digest(&texture_, sizeof(texture_));
    // Vertex is eight floats without padding, so the bytes hold nothing but the values. Summing
    // before the dry-run exit gives a dry run and a real one the same digest.
    add_to_digest(vertices_.data(), vertices_.size() * sizeof(Vertex));
    if (dry_run_) {
        vertices_.clear();
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up correctly in the target: 0.5 over an
    // empty pixel stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("u_screen", size_);
    program_.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for each run lets the driver keep the previous data until its draw is done.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++draw_calls_;
    vertices_.clear();
}

}  // namespace render
