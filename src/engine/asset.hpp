#pragma once
// Shared assets: textures, sprites, materials, audio clips, fonts and prefabs, each named and
// made once per run from content/assets.json (prefabs from their own files). Materials are
// mutable during a run (the driver's look changes its main texture) and fresh in every run.

#include <map>
#include <memory>
#include <string>

#include "engine/color.hpp"

namespace engine {

struct Asset {
    virtual ~Asset() = default;
    std::string name;
    virtual const char* kind() const = 0;
};

struct Texture : Asset {
    static constexpr const char* kKind = "Texture";
    const char* kind() const override { return kKind; }
    Color color;       // what the renderer draws when it has no image file
    std::string file;  // an image under content/, or empty
};

struct Sprite : Asset {
    static constexpr const char* kKind = "Sprite";
    const char* kind() const override { return kKind; }
    Color color;
    std::string file;
    std::string icon;  // a symbol the renderer draws on it ("P", "D", "!"), or empty
};

struct Material : Asset {
    static constexpr const char* kKind = "Material";
    const char* kind() const override { return kKind; }
    Color color;
    std::shared_ptr<Texture> main_texture;
    std::map<std::string, std::shared_ptr<Texture>> textures;  // named slots

    std::shared_ptr<Texture> texture(const std::string& slot) const {
        if (slot == "_MainTex") return main_texture;
        auto it = textures.find(slot);
        return it == textures.end() ? nullptr : it->second;
    }
    void set_texture(const std::string& slot, std::shared_ptr<Texture> t) {
        if (slot == "_MainTex")
            main_texture = std::move(t);
        else
            textures[slot] = std::move(t);
    }
};

struct AudioClip : Asset {
    static constexpr const char* kKind = "AudioClip";
    const char* kind() const override { return kKind; }
    std::string file;     // a WAV under content/, or empty for a silent clip
    double length = 1.0;  // seconds
};

struct ObjectDef;
struct Prefab : Asset {
    static constexpr const char* kKind = "Prefab";
    const char* kind() const override { return kKind; }
    std::string file;
    std::shared_ptr<const ObjectDef> root;
};

}  // namespace engine
