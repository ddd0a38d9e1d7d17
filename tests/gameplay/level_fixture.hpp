#pragma once
// A run of the shipped gameplay scene for the level tests: a chosen level, frames of a chosen
// length, objects by path, the headless device's records and the null audio's calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device_headless.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "gameplay/gameplay_script_handler.hpp"

namespace curbside::level_test {

using Lines = std::vector<std::string>;

class LevelFixture : public ::testing::Test {
  protected:
    std::shared_ptr<engine::Store> store{engine::make_memory_store()};
    std::shared_ptr<engine::NullAudio> audio = std::make_shared<engine::NullAudio>();
    std::unique_ptr<engine::Runtime> rt;
    double frame_seconds = 0.25;  // 4 frames per second: waits end on exact frames

    // Starts a run in the gameplay scene with that level stored (nullopt: none stored).
    void launch(std::optional<int> level = 1) {
        if (level) store->set_int("Selected_level", *level);
        rt.reset();
        engine::RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        config.store = store;
        config.audio = audio;
        rt = std::make_unique<engine::Runtime>(config);
        rt->launch("Level1");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(frame_seconds);
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / frame_seconds - 1e-9))); }
    // Through the loading screen to the objective, confirmed, controls shown.
    void play() {
        seconds(2);
        controller().Ok_dailoug_pressed();
        seconds(1);
    }

    Gameplay_Script_Handler& controller() { return *Gameplay_Script_Handler::gsh.get(); }
    engine::HeadlessDevice& device() { return dynamic_cast<engine::HeadlessDevice&>(rt->device()); }

    // "/Root/Child": by names from a root, skipping objects on their way out.
    engine::Object* at(std::string_view path) {
        engine::Object* found = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (!found && !o.destroy_pending() && o.path() == path) found = &o;
        });
        return found;
    }
    bool active(std::string_view path) {
        engine::Object* o = at(path);
        return o && o->active_in_hierarchy();
    }
    std::string text(std::string_view path) {
        return at(path)->get_component<engine::Text>()->text;
    }

    // The game's own log lines written while `fn` runs, without the ad manager's replies.
    template <class Fn>
    Lines lines_of(Fn fn) {
        const size_t from = rt->log().lines().size();
        fn();
        Lines out;
        const auto& all = rt->log().lines();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("Tuvo Plugin:: ", 0) != 0) out.push_back(all[i]);
        return out;
    }
    long count_log(const std::string& line) {
        const auto& all = rt->log().lines();
        return std::count(all.begin(), all.end(), line);
    }
    // Null-audio calls made while `fn` runs.
    template <class Fn>
    Lines audio_of(Fn fn) {
        const size_t from = audio->calls.size();
        fn();
        return {audio->calls.begin() + static_cast<long>(from), audio->calls.end()};
    }
};

}  // namespace curbside::level_test
