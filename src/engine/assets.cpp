/*
 * Turns the content folder into shared assets, scene definitions and prefabs, and keeps what it
 * has parsed for later requests. find() passes prefabs on to prefab() and looks other kinds up in
 * a table filled once from assets.json. scene() and prefab() hand this object to the parser, so
 * that a file including a prefab comes back to prefab(); prefab_stack_ follows that nesting. Bad
 * content ends in a LoadError that names the place.
 */
#include "engine/assets.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/file_text.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_loader.hpp"

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& reason) {
    throw LoadError("assets.json: " + where + ": " + reason);
}

Color color_of(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) fail(where, "expected [r, g, b(, a)]");
    // Alpha may be left out and then stays 1: [1, 0, 0] gives {1, 0, 0, 1}. The size check also
    // keeps the loop below inside c.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) fail(where, "expected numbers");
        c[i] = j[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

std::string string_of(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a string");
    return j.get<std::string>();
}

}  // namespace

bool is_content_path(const std::string& name) {
    // A string can hold a NUL, but a system call would end the path there and open a different
    // file from the one checked.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::filesystem::path p(name);
    // On Windows a path such as "C:x" or "\x" is not absolute yet still leaves the folder;
    // has_root_path() catches these.
    if (p.is_absolute() || p.has_root_path()) return false;
    // Whole parts are compared, so "a..b.json" passes, while "a/../b.json" is refused even though
    // it would stay inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

void Assets::load_table() {
    // Set before reading, so the file is looked for once only, even when there is none.
    loaded_ = true;
    auto file = dir_ / "assets.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // content without shared assets
    const std::string text = read_file<LoadError>(file, "assets.json");
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        fail("", std::string("malformed file: ") + e.what());
    }
    if (!j.is_object()) fail("", "expected an object");
    // Null for an absent section, which is then skipped. The pointer leads into j and is good only
    // while j lives.
    auto section = [&](const char* key) -> const json* {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_object()) fail(key, "expected an object");
        return &j[key];
    };
    if (auto* s = section("textures"))
        for (auto& [name, d] : s->items()) {
            auto t = std::make_shared<Texture>();
            t->name = name;
            std::string at = std::string("textures.") + name;
            if (d.contains("color")) t->color = color_of(d["color"], at + ".color");
            if (d.contains("file")) t->file = string_of(d["file"], at + ".file");
            // get() casts by kind without a check, so what is stored under a kind must be exactly
            // that type.
            table_[Texture::kKind][name] = t;
        }
    if (auto* s = section("sprites"))
        for (auto& [name, d] : s->items()) {
            auto t = std::make_shared<Sprite>();
            t->name = name;
            std::string at = std::string("sprites.") + name;
            if (d.contains("color")) t->color = color_of(d["color"], at + ".color");
            if (d.contains("file")) t->file = string_of(d["file"], at + ".file");
            if (d.contains("icon")) t->icon = string_of(d["icon"], at + ".icon");
            table_[Sprite::kKind][name] = t;
        }
    if (auto* s = section("clips"))
        for (auto& [name, d] : s->items()) {
            auto c = std::make_shared<AudioClip>();
            c->name = name;
            std::string at = std::string("clips.") + name;
            if (d.contains("file")) c->file = string_of(d["file"], at + ".file");
            if (d.contains("length")) {
                if (!d["length"].is_number() || d["length"].get<double>() <= 0)
                    fail(at + ".length", "expected seconds above 0");
                c->length = d["length"].get<double>();
            }
            table_[AudioClip::kKind][name] = c;
        }
    // Materials come last because they refer to textures by name, and the lookup below finds only
    // those already in the table.
    if (auto* s = section("materials"))
        for (auto& [name, d] : s->items()) {
            auto m = std::make_shared<Material>();
            m->name = name;
            std::string at = std::string("materials.") + name;
            if (d.contains("color")) m->color = color_of(d["color"], at + ".color");
            auto texture = [&](const json& v, const std::string& w) {
                auto& textures = table_[Texture::kKind];
                // string_of() has refused anything but a string by the time the message below
                // reads v as one. The result is the table's own texture, shared by the materials
                // that name it.
                auto it = textures.find(string_of(v, w));
                if (it == textures.end()) fail(w, "unknown texture " + v.get<std::string>());
                return std::static_pointer_cast<Texture>(it->second);
            };
            if (d.contains("main_texture"))
                m->main_texture = texture(d["main_texture"], at + ".main_texture");
            if (d.contains("textures"))
                for (auto& [slot, v] : d["textures"].items())
                    m->textures[slot] = texture(v, at + ".textures." + slot);
            table_[Material::kKind][name] = m;
        }
}

std::shared_ptr<Asset> Assets::find(std::string_view kind, const std::string& name) {
    // Prefabs are named by path and have no section in assets.json, so asking for one does not
    // read the table.
    if (kind == Prefab::kKind) return prefab(name);
    if (!loaded_) load_table();
    auto k = table_.find(kind);
    // A kind whose section is absent has no entry at all; it ends in the same error as an unknown
    // name.
    if (k != table_.end()) {
        auto it = k->second.find(name);
        if (it != k->second.end()) return it->second;
    }
    throw LoadError("assets.json: no " + std::string(kind) + " named " + name);
}

std::string Assets::label_of(const std::filesystem::path& file) const {
    // With the error code, a path that cannot be resolved falls back to the full path instead of
    // throwing while a message is being made. For content in "game", "game/scenes/a.json" becomes
    // "scenes/a.json".
    std::error_code ec;
    auto rel = std::filesystem::relative(file, dir_, ec);
    return ec || rel.empty() ? file.string() : rel.string();
}

std::shared_ptr<const SceneDef> Assets::scene(const std::filesystem::path& file) {
    const std::string label = label_of(file);
    std::string text = read_file<LoadError>(file, label);
    // Equal text means the kept definitions still hold, and the caller shares them. After a
    // change, callers with the old definitions keep them alive through their own pointer.
    if (auto it = scenes_.find(file); it != scenes_.end() && it->second.text == text)
        return it->second.def;
    // A file that fails to parse keeps nothing, so the next load reads and reports it again.
    scenes_.erase(file);
    auto def = std::make_shared<const SceneDef>(parse_scene_text(text, label, *this));
    // The text is moved only now, after the parser has finished with it.
    scenes_[file] = KeptScene{std::move(text), def};
    return def;
}

std::shared_ptr<Prefab> Assets::prefab(const std::string& file) {
    // Only prefabs read to the end are in here, so one still being read falls through to the stack
    // check below.
    if (auto it = prefabs_.find(file); it != prefabs_.end()) return it->second;
    // If a.json includes b.json and that includes a.json, the stack is [a.json, b.json] when
    // a.json is asked for again. Without this check the reading would go round until the depth
    // limit and report the wrong cause.
    if (std::find(prefab_stack_.begin(), prefab_stack_.end(), file) != prefab_stack_.end())
        throw LoadError(file + ": a prefab that contains itself");
    if (!is_content_path(file))
        throw LoadError(file + ": a prefab is named by its path inside the content folder");
    // The file asked for is not on the stack yet: with 16 files being read, a 17th is refused.
    if (prefab_stack_.size() >= kMaxPrefabDepth)
        throw LoadError(file + ": prefabs included in prefabs more than " +
                        std::to_string(kMaxPrefabDepth) + " files deep");
    if (prefab_stack_.empty()) copied_in_load_ = 0;  // a prefab read on its own is a load
    prefab_stack_.push_back(file);
    auto p = std::make_shared<Prefab>();
    p->name = file;
    p->file = file;
    // The stack must be popped on failure too, or the next request for this file would be refused
    // as containing itself. Nothing is kept, so that request reads the file again.
    try {
        p->root = std::make_shared<ObjectDef>(read_prefab_file(dir_ / file, *this));
    } catch (...) {
        prefab_stack_.pop_back();
        throw;
    }
    prefab_stack_.pop_back();
    prefabs_[file] = p;
    return p;
}

}  // namespace engine
