/*
 * Picks a video by the first flag set, plays it and then loads the menu scene, all within the
 * single start call.
 */
#include "menus/splash_video.hpp"

#include <array>
#include <utility>

#include "core/game_scenes.hpp"
#include "engine/device.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"

namespace curbside {

std::string SplashVideo::videoFile() const {
    // The array order is the priority: with tuvoSplash and oskutSplash both set, "Tuvo.mp4" is
    // returned.
    const std::array<std::pair<bool, const char*>, 5> labels = {{
        {quilletSplash, "Quillet.mp4"},
        {tuvoSplash, "Tuvo.mp4"},
        {brannocSplash, "Brannoc.mp4"},
        {marvessaSplash, "Marvessa.mp4"},
        {oskutSplash, "Oskut.mp4"},
    }};
    for (const auto& [set, file] : labels)
        if (set) return file;
    return "";
}

void SplashVideo::start() {
    const std::string file = videoFile();
    if (!file.empty()) engine::device().play_fullscreen_video(file);
    // Outside the test above, so the menu follows with or without a video; playback has ended by
    // the time this line runs.
    engine::runtime().scenes().load(GameScenes::kMenu);
}

static const engine::Register<SplashVideo> registration("SplashVideo", [](auto& t) {
    t.field("quilletSplash", &SplashVideo::quilletSplash);
    t.field("tuvoSplash", &SplashVideo::tuvoSplash);
    t.field("brannocSplash", &SplashVideo::brannocSplash);
    t.field("marvessaSplash", &SplashVideo::marvessaSplash);
    t.field("oskutSplash", &SplashVideo::oskutSplash);
});

}  // namespace curbside
