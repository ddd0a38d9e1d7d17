/*
 * Settles whether a showroom driver is owned, switches its skins and measures its size. Ownership
 * is read from the store once, in awake, so a later change in the store does not alter Locked by
 * itself. Skin changes go through show_material, which recolours the shape and remembers the
 * material.
 */
#include "menus/items_manager.hpp"

#include "engine/box_volume.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/shape.hpp"
#include "engine/store.hpp"
#include "menus/showroom_look.hpp"

namespace curbside {

std::string player_number_key(int32_t index) {
    return "playerNumber" + std::to_string(index);
}

void ItemsManager::awake() {
    engine::Store& store = engine::store();
    if (PlayerNumber == 0) {
        // Must come before the read below: on an empty store driver 0 would otherwise read 0 and
        // be locked.
        store.set_int(player_number_key(0), 1);
        ItemData.clear();
    }
    // Any stored value other than 1, or none at all, counts as locked.
    Locked = store.get_int(player_number_key(PlayerNumber), 0) != 1;
    if (!Locked) ItemData.clear();
}

void ItemsManager::SetNewMaterial(bool up) {
    if (Materials.empty()) return;
    const int32_t count = static_cast<int32_t>(Materials.size());
    // C++ remainders keep the sign of the dividend, hence the added count: with 3 skins, going
    // down from 0 gives -1, then 2, and going up from 2 gives 0.
    materialSelected = ((materialSelected + (up ? 1 : -1)) % count + count) % count;
    // The index has already moved by now, so the selection advances even when there is no renderer
    // to show it.
    if (!ItemMesh()) {
        engine::log("No Renderer Found");
        return;
    }
    show_material(Materials[materialSelected]);
}

engine::Shape* ItemsManager::ItemMesh() {
    return renderer_of(object());
}

void ItemsManager::show_material(std::shared_ptr<engine::Material> material) {
    engine::Shape* shape = ItemMesh();
    if (!shape || !material) return;
    shape->color = material->color;
    on_show_ = std::move(material);
}

namespace {

glm::vec3 box_size(const engine::Object& o) {
    const engine::BoxVolume* box = o.get_component<engine::BoxVolume>();
    if (!box) return glm::vec3(0);
    // Scales each axis separately: a box of (1, 2, 1) under a scale of 2 measures (2, 4, 2).
    return box->size * o.transform().lossy_scale();
}

}  // namespace

// The first child counts only if it carries the box itself; its own children are not searched.
glm::vec3 ItemsManager::BoundingBox() {
    if (engine::Object* first = object().child(0))
        if (first->get_component<engine::BoxVolume>()) return box_size(*first);
    return box_size(object());
}

void ItemsManager::DestroyItem() {
    // Removes the whole object, not just this component.
    engine::world().destroy(&object());
}

static const engine::Register<ItemsManager> registration("ItemsManager", [](auto& t) {
    using I = ItemsManager;
    t.field("Materials", &I::Materials);
    t.field("Locked", &I::Locked);
    t.field("ItemData", &I::ItemData);
    t.field("AvailableAtLvl", &I::AvailableAtLvl);
    t.field("value", &I::value);
    t.field("CustomAnimation", &I::CustomAnimation);
    t.field("PlayerNumber", &I::PlayerNumber);
    t.field("materialSelected", &I::materialSelected);
    t.op("SetNewMaterial", &I::SetNewMaterial);
    t.op("BoundingBox", &I::BoundingBox);
    t.op("DestroyItem", &I::DestroyItem);
});

}  // namespace curbside
