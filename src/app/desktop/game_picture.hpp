#pragma once
// A picture of the running game without a window, for scenario screenshots.
// Needs: a running game (its world, UI and ads), the picture's size in pixels (the display's
// resolution: the size the headless game lays its widgets out and hit-tests at); no display
// (an offscreen GL context, gl_session.hpp).
// Gives: the frame the window would show at that size, drawn by the window's own FramePainter
// (no camera shake: that is the window device's), written as a PNG; and what the picture
// shows of the world (PictureFacts), read from an object-id pass of the same view.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/desktop/arrow_measure.hpp"

namespace engine {
class Runtime;
}

namespace app {

struct PictureFacts {
    int width = 0, height = 0;
    // The player's vehicle: whether its middle projects into the picture, and what is drawn
    // there (the path of the object, and its model file or "shape").
    bool player_in_view = false;
    std::string at_player;        // object path, or empty for nothing
    std::string model_at_player;  // "models/x.glb", "shape", or empty
    // Pixels of the player's vehicle in the picture, and in the same view with the vehicle
    // drawn alone (nothing in front of it): their ratio is the share of it the player sees.
    int player_pixels = 0, player_pixels_alone = 0;
    bool player_whole = false;  // drawn alone, it has pixels and none on the picture's edge
    int beacons_seen = 0;                   // zone light columns with pixels in the picture
    std::vector<std::string> beacon_paths;  // their zones' paths, sorted
    // Pieces of zones' parking rings with pixels in the picture: all of them, and those drawn
    // filled.
    int ring_pieces = 0, ring_filled = 0;
    std::vector<std::string> badges;  // texts of the zone badges drawn in it, in drawing order
    int holes = 0;                    // pixels below the horizon where nothing was drawn
    int gl_errors = 0;                // debug messages of error severity while drawing
    float aspect_error = 0;           // |projection's aspect / picture's aspect - 1|
    int draw_calls = 0;
    int colours = 0;  // different colours among every 16th pixel: a blank picture has 1
    // The HUD's way-finding arrow measured on the picture's pixels (those written to the PNG),
    // in the badge it was drawn in; not found when no arrow was drawn.
    ArrowMeasure arrow;
    // The object-id pass: per pixel (rows top first) an index into `objects` plus one, or 0.
    std::vector<uint32_t> ids;
    struct Drawn {
        std::string path, model;  // model: the MeshRenderer's file, or "shape"
        bool beacon = false;
    };
    std::vector<Drawn> objects;
    // What is drawn at a point of the picture given as fractions of its width and height
    // (0, 0 the top-left corner), or none.
    const Drawn* at(float fx, float fy) const;
};

// Answers why the picture could not be made or saved, or empty when the file was written.
// `overhead`: from the overhead view (the window's V) instead of the chase camera.
std::string save_game_picture(engine::Runtime& rt, glm::ivec2 size,
                              const std::filesystem::path& file, PictureFacts* facts = nullptr,
                              bool overhead = false);

// Where a screenshot named in a script goes: an absolute path as it is; a relative one inside
// the folder $CURBSIDE_SHOT_DIR, or /tmp when that is not set.
std::filesystem::path screenshot_path(std::string_view name);

}  // namespace app
