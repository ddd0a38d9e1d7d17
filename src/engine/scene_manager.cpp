/*
 * Turns scene names and build indices into loads, reading the build table on first use and keeping
 * it for later lookups. A load by index or name only records a request; apply_pending_load takes
 * it and hands it to load_now, which builds the new scene, swaps it in and wakes it. Requests
 * share one slot, so a later one replaces an earlier one.
 */
#include "engine/scene_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets.hpp"
#include "engine/file_text.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_loader.hpp"

namespace engine {

SceneManager::SceneManager(Runtime& rt) : rt_(rt) {}

void SceneManager::read_build_table() {
    if (table_read_) return;
    table_read_ = true;
    auto file = rt_.content_dir() / "build.json";
    const std::string text = read_file<LoadError>(file);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(std::string("build.json: malformed file: ") + e.what());
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw LoadError("build.json: scenes: expected a list");
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        auto& s = j["scenes"][i];
        std::string at = "build.json: scenes[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string())
            throw LoadError(at + ": expected {\"name\", \"file\"}");
        if (!is_content_path(s["file"]))
            throw LoadError(at + ".file: " + s["file"].get<std::string>() +
                            ": a scene is named by its path inside the content folder");
        // Both lists grow together, so a position in either is the build index: the second entry
        // is index 1 in names_ and files_.
        names_.push_back(s["name"]);
        files_.push_back(s["file"]);
    }
}

int SceneManager::index_of(std::string_view name) {
    read_build_table();
    // With duplicate names the lowest build index wins; the later scene can be reached only by
    // index.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::scene_count() {
    read_build_table();
    return static_cast<int>(files_.size());
}

void SceneManager::load(int build_index) {
    // The range isn't checked here: load(7) with three scenes is accepted and fails in load_now.
    pending_ = build_index;
}

void SceneManager::load(std::string_view name) {
    int i = index_of(name);
    // An unknown name leaves an earlier request standing.
    if (i < 0) {
        rt_.log().write("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the build");
        return;
    }
    pending_ = i;
}

void SceneManager::load_now(int build_index) {
    read_build_table();
    if (build_index < 0 || build_index >= static_cast<int>(files_.size()))
        throw LoadError("build.json: no scene with build index " + std::to_string(build_index));
    std::shared_ptr<const SceneDef> def =
        rt_.assets().scene(rt_.content_dir() / files_[build_index]);
    auto roots = build_scene(rt_.world(), rt_.assets(), *def);
    // The new scene is complete: only now does the old one go.
    rt_.world().unload_scene();
    active_index_ = build_index;
    active_name_ = names_[build_index];
    // Every root is attached before the first one wakes. Waking one may destroy another, hence the
    // check before each.
    for (auto& r : roots) rt_.world().attach_unborn(r, nullptr);
    for (auto& r : roots)
        if (!r->destroyed()) rt_.world().bring_to_life(*r);
    // A load ends its frame: what the new scene destroyed while waking (a duplicate of a kept
    // object) goes now, not at the end of the next frame.
    rt_.world().end_of_frame();
}

void SceneManager::apply_pending_load() {
    if (!pending_) return;
    int index = *pending_;
    // Emptied before loading, so a failed load isn't retried and a request made while the new
    // scene wakes survives for the next call.
    pending_.reset();
    try {
        load_now(index);
    } catch (const LoadError& e) {
        errors_.push_back(e.what());
        rt_.log().write(std::string("Scene load failed: ") + e.what());
    }
}

}  // namespace engine
