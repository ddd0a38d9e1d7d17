#pragma once
// The named assets of one run, read from <content>/assets.json on first use:
//   {"textures": {"Skin0": {"color": [1,0,0,1], "file": "images/skin0.png"}},
//    "sprites": {...}, "materials": {"Driver": {"color": [...], "main_texture": "Skin0",
//    "textures": {"_DetailAlbedoMap": "Skin0"}}}, "clips": {"Click": {"file": "...",
//    "length": 0.2}}}
// Prefabs are files under <content>/, named by their path ("prefabs/zone.json").
// Scene files read through scene() are kept as definitions: a level played again, or the next
// level on the same scene file, is built without reading its JSON again.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.hpp"

namespace engine {

struct SceneDef;

// A file named inside the content folder: relative, not empty, no ".." part. Scenes of the
// build table and prefabs are named so; anything else could read outside the game's content.
bool is_content_path(const std::string& name);

class Assets {
  public:
    explicit Assets(std::filesystem::path content_dir) : dir_(std::move(content_dir)) {}

    // The asset of that kind and name; throws LoadError naming assets.json when unknown.
    std::shared_ptr<Asset> find(std::string_view kind, const std::string& name);
    template <class A>
    std::shared_ptr<A> get(const std::string& name) {
        return std::static_pointer_cast<A>(find(A::kKind, name));
    }
    // Prefab files including prefab files, at most this many deep (a scene's own includes are
    // the first level); a deeper chain is refused rather than read by ever deeper recursion.
    static constexpr size_t kMaxPrefabDepth = 16;
    // The prefab file at that path inside the content folder, read once. Throws LoadError.
    std::shared_ptr<Prefab> prefab(const std::string& file);
    const std::filesystem::path& dir() const { return dir_; }
    // The definitions read from the scene file at `file`. The file's text is read at every call
    // and parsed again only when it differs from the text the kept definitions came from, so
    // a changed file is seen at its next load and a bad one fails every load, naming the file.
    // Throws LoadError.
    std::shared_ptr<const SceneDef> scene(const std::filesystem::path& file);
    // How messages name a file: its path inside the content folder, else the path as given.
    std::string label_of(const std::filesystem::path& file) const;

    // Objects copied out of prefab instances during the load now running: a scene or prefab
    // file read outside any prefab, with every prefab file read on its way. The scene loader
    // keeps it under a budget of its own (copies are the one cost of a load not in proportion
    // to the text read) and resets it when such a file starts.
    size_t& copied_in_load() { return copied_in_load_; }
    bool reading_prefab() const { return !prefab_stack_.empty(); }

  private:
    void load_table();
    std::filesystem::path dir_;
    bool loaded_ = false;
    std::map<std::string, std::map<std::string, std::shared_ptr<Asset>>, std::less<>> table_;
    std::map<std::string, std::shared_ptr<Prefab>> prefabs_;
    struct KeptScene {
        std::string text;  // the file's text the definitions were read from
        std::shared_ptr<const SceneDef> def;
    };
    std::map<std::filesystem::path, KeptScene> scenes_;
    std::vector<std::string> prefab_stack_;  // files being read, to refuse a prefab in itself
    size_t copied_in_load_ = 0;
};

}  // namespace engine
