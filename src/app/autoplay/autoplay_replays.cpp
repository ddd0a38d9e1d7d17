// The driver's runs recorded as replays.
// Needs: the content with its road graph; the scenario runner's set-up of a game (a headless
// device on the scripted clock, the ads SDK from ads_sdk.json, the UI kept clear of banners).
// Gives: one replay script per level played.
// How: the frame loop of run_autoplay, with the device's clock moved on by each frame as the
// scenario runner moves it, and every frame's input events and length handed to the recorder;
// the driver's own actions that are no input (closing an ad) go in as their script lines.

#include "app/autoplay/autoplay_replays.hpp"

#include <chrono>
#include <cstdio>

#include "ads/banner_insets.hpp"
#include "app/headless/replay_recorder.hpp"
#include "app/scenario/scenario_ads.hpp"
#include "app/scenario/scenario_refs.hpp"
#include "core/game_scenes.hpp"
#include "engine/device_headless.hpp"
#include "engine/log.hpp"
#include "engine/number_format.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "gameplay/gameplay_script_handler.hpp"
#include "gameplay/time_script.hpp"

namespace app {

namespace {

std::vector<std::string> closing_checks(engine::Runtime& rt, const LevelReport& r) {
    std::vector<std::string> lines = {"", "# What the recorded run came to."};
    auto* controller = curbside::Gameplay_Script_Handler::gsh.get();
    lines.push_back(std::string("expect active /Canvas/LevelComplete ") +
                    (r.passed ? "true" : "false"));
    if (controller) {
        lines.push_back("expect field Gameplay_Script_Handler run_seconds " +
                        engine::format_number(controller->run_seconds));
        if (engine::Object* t = controller->timer.get())
            if (auto* countdown = t->get_component<curbside::TimeScript>())
                lines.push_back("expect field TimeScript TimerVal " +
                                engine::format_number(countdown->TimerVal));
    }
    lines.push_back("expect store XPCoins " + std::to_string(rt.store().get_int("XPCoins", 0)));
    lines.push_back("expect store Selected_level " + std::to_string(r.level));
    return lines;
}

}  // namespace

AutoplayRun run_autoplay_recorded(const AutoplayOptions& options, const LevelReplay& on_level) {
    std::vector<int> levels;
    for (int l = options.first_level; l <= options.last_level; ++l) levels.push_back(l);
    curbside::RoadGraph roads;
    try {
        roads = curbside::RoadGraph::load(options.content_dir / "roads.json");
    } catch (const curbside::RoadGraphError& e) {
        throw AutoplayError(e.what());
    }
    AutoPlayer player(std::move(roads), levels);
    player.through_input = true;

    std::vector<std::string> opening = {
        "# A replay: the autoplay driver through the pad and the pointer, levels " +
            std::to_string(options.first_level) + " to " + std::to_string(options.last_level) +
            ", vehicle 1 and driver 1 (the first of each), seed " + std::to_string(options.seed) +
            ".",
        "seed " + std::to_string(options.seed)};
    auto store = std::shared_ptr<engine::Store>(engine::make_memory_store());
    if (options.first_level > 1) {
        store->set_int("unlockLevel", options.first_level);
        opening.push_back("store set-int unlockLevel " + std::to_string(options.first_level));
    }
    opening.push_back(std::string("launch ") + curbside::GameScenes::kMenuName);
    app::ReplayRecorder recorder(opening);
    player.on_command = [&recorder](const std::string& line) { recorder.command(line); };

    auto device =
        std::make_shared<engine::HeadlessDevice>([](std::string_view line) { engine::log(line); });
    engine::RunConfig config;
    config.content_dir = options.content_dir;
    config.store = store;
    config.device = device;
    config.seed = options.seed;
    scenario::AdsSetup ads(options.content_dir);
    engine::Runtime rt(config);
    ads.install(rt);
    curbside::keep_ui_clear_of_banners(rt);
    try {
        rt.launch(curbside::GameScenes::kMenuName);
    } catch (const engine::LoadError& e) {
        throw AutoplayError(e.what());
    }

    auto start = std::chrono::steady_clock::now();
    const double limit = (player.give_up_after + 60) * static_cast<double>(levels.size());
    double played = 0;
    size_t reported = 0;
    while (!player.done() && played < limit) {
        rt.run_frame(options.frame_seconds);
        device->scripted_clock().advance(options.frame_seconds);
        recorder.frame(options.frame_seconds, rt.input().applied());
        played += options.frame_seconds;
        player.step(rt);
        // A level reported in this step: its replay ends with this frame.
        for (; reported < player.reports().size(); ++reported)
            if (on_level)
                on_level(player.reports()[reported],
                         recorder.script(closing_checks(rt, player.reports()[reported])));
    }
    AutoplayRun run;
    run.levels = player.reports();
    run.game_seconds = played;
    run.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

}  // namespace app
