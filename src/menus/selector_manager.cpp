/*
 * Sets the carousel up from the layout component beside it, keeps the labels in step with the
 * driver at the front, and carries out stepping, buying, selecting and resetting. Code that moves
 * the carousel changes IndexSelected and then calls UpdateValues, which brings the index into
 * range, refreshes `current` and raises `pressed` so that the per-frame glide turns the root
 * there. Purchase, Select, SwapMaterial and isLocked work on `current`, not on the index, so
 * UpdateValues must run after an index change before they see the new driver.
 */
#include "menus/selector_manager.hpp"

#include "core/activation.hpp"
#include "core/game_scenes.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "menus/game_manager.hpp"
#include "menus/items_manager.hpp"
#include "menus/selector_editor.hpp"

namespace curbside {

namespace {

// The first live object of that name in any loaded scene, or nullptr.
engine::Object* find_named(const std::string& name) {
    engine::Object* found = nullptr;
    engine::world().for_each_object([&](engine::Object& o) {
        // The callback cannot stop the walk, so `!found` is what keeps the first match instead of
        // the last.
        if (!found && !o.destroy_pending() && o.name() == name) found = &o;
    });
    return found;
}

engine::ComponentRef<engine::Text> label_named(const std::string& name) {
    engine::Object* o = find_named(name);
    engine::Text* text = o ? o->get_component<engine::Text>() : nullptr;
    return text ? text->ref<engine::Text>() : engine::ComponentRef<engine::Text>();
}

}  // namespace

engine::Object* SelectorManager::driver(int32_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    return Items[index].get();
}

ItemsManager* SelectorManager::item(int32_t index) const {
    engine::Object* d = driver(index);
    return d ? d->get_component<ItemsManager>() : nullptr;
}

// Without a layout component the carousel counts as a ring.
bool SelectorManager::is_row() const {
    const SelectorEditor* editor = circleS.get();
    return editor && editor->Type == SelectorEditor::SelectorType::Linear;
}

// With no GameManager the level is 0, so a locked driver that needs level 1 or more stays out of
// reach.
int32_t SelectorManager::player_level() const {
    const GameManager* gm = GlobalVariables.get();
    return gm ? gm->Level : 0;
}

void SelectorManager::set_description(const std::string& text) {
    if (engine::Text* label = ItemData.get()) label->text = text;
}

// --- first activation ------------------------------------------------------------------------

// Each time the showroom opens: the coin total as stored now, whatever happened since the
// last visit.
void SelectorManager::onEnable() {
    GameManager* gm = GlobalVariables.get();
    if (!gm) return;
    gm->take_stored_coins();
    // While the label is not yet bound only the coins are reloaded; the UpdateValues call in start
    // then writes the total.
    if (engine::Text* coins = TextTotalCoins.get()) coins->text = std::to_string(gm->Coins);
}

void SelectorManager::start() {
    engine::Object& root = object();
    SelectorEditor* editor = root.get_component<SelectorEditor>();
    circleS = editor ? editor->ref<SelectorEditor>() : engine::ComponentRef<SelectorEditor>();
    if (editor) {
        Items = editor->Items;
        linear = editor->LinearVector;
    }

    // Integer division gives whole degrees: 8 children are 45 apart, 7 are 51 apart. The guard
    // prevents a division by zero on an empty root.
    if (root.child_count() > 0)
        angle = static_cast<float>(360 / static_cast<int>(root.child_count()));
    distance = (editor ? editor->Radius : 0) * 0.5f;

    TextSelectedName = label_named("TextItemSelected");
    ItemData = label_named("ItemData");
    // The name and description labels are used together or not at all. Every write to a label
    // tests its reference first, so the carousel still turns without them.
    if (TextSelectedName && ItemData) {
        TextTotalCoins = label_named("TotalCoins");
    } else {
        engine::log("TextGUI not found");
        TextSelectedName = {};
        ItemData = {};
    }

    if (editor) {
        cam = editor->MenuCamera;
        editor->set_enabled(false);
    }
    // The camera's resting place, from which frame_camera measures its x shift.
    if (engine::Object* c = cam.get()) InitialPosCam = c->transform().position();

    paint_locks();

    if (count() > 0) {
        // Turns the 1-based FirstItem into an index that is in range for any value. With 5
        // drivers, 1 gives 0, 6 wraps to 0, and 0 gives (-1 + 5) % 5 = 4, the last driver.
        IndexSelected = ((FirstItem - 1) % count() + count()) % count();
        // The root is put straight at its goal, by the same formulas that glide uses. In a row
        // along (1, 0, 0) with spacing 0.5, index 2 puts the root at x = -1.
        if (is_row())
            root.transform().set_position(linear * distance * -static_cast<float>(IndexSelected));
        else
            root.transform().set_euler_angles({0, angle * static_cast<float>(IndexSelected), 0});
    }
    UpdateValues();
    // UpdateValues has just raised this flag, but the root already stands at its goal, so no glide
    // is due.
    pressed = false;
}

// Works in both directions: drivers locked above the player's level get the lock material, and
// unlocked ones still wearing it go back to their first material. A locked driver within the level
// keeps what it shows.
void SelectorManager::paint_locks() {
    for (int32_t i = 0; i < count(); ++i) {
        ItemsManager* it = item(i);
        if (!it) continue;
        if (it->Locked && it->AvailableAtLvl > player_level()) {
            // LockMaterial is tested for null first, so that an unset lock material cannot match a
            // driver that has no material on show.
            it->show_material(LockMaterial);
        } else if (!it->Locked && LockMaterial && it->material_on_show() == LockMaterial &&
                   !it->Materials.empty()) {
            it->show_material(it->Materials[0]);
        }
    }
}

// --- the label refresh -----------------------------------------------------------------------

void SelectorManager::UpdateValues() {
    pressed = true;
    if (count() == 0) return;
    // A step past either end comes round to the other: with 5 drivers, 5 becomes 0 and -1 becomes
    // 4.
    if (IndexSelected >= count()) IndexSelected = 0;
    if (IndexSelected < 0) IndexSelected = count() - 1;

    engine::Object* front = driver(IndexSelected);
    if (engine::Text* name = TextSelectedName.get()) name->text = front ? front->name() : "";
    if (engine::Text* coins = TextTotalCoins.get())
        if (const GameManager* gm = GlobalVariables.get()) coins->text = std::to_string(gm->Coins);

    ItemsManager* it = item(IndexSelected);
    // Cleared when the front driver has no ItemsManager, so that later actions cannot reach the
    // previous driver.
    current = it ? it->ref<ItemsManager>() : engine::ComponentRef<ItemsManager>();
    if (!it) return;
    if (player_level() < it->AvailableAtLvl && it->Locked)
        set_description("Available at level " + std::to_string(it->AvailableAtLvl) +
                        std::to_string(it->value));
    else
        set_description(it->ItemData);
}

// --- actions ---------------------------------------------------------------------------------

void SelectorManager::Pressed(bool next) {
    // The index may leave the range here; UpdateValues wraps it. On a ring the glide then takes
    // the short way round, while a row slides back along its whole length.
    IndexSelected += next ? 1 : -1;
    UpdateValues();
}

void SelectorManager::SwapMaterial(bool up) {
    if (ItemsManager* it = current.get(); it && !it->Locked) it->SetNewMaterial(up);
}

bool SelectorManager::isLocked() {
    const ItemsManager* it = current.get();
    return it && it->Locked;
}

void SelectorManager::Select() {
    ItemsManager* it = current.get();
    if (!it) return;
    if (it->Locked) {
        set_description("Unlock first");
        return;
    }
    engine::Object& front = it->object();
    if (GameManager* gm = GlobalVariables.get()) {
        gm->ItemSelected = front.ref();
        gm->SelectedCharacter(front.ref());
    }
    object().set_active(false);
    if (engine::Object* canvas = find_named("CanvasSelector")) canvas->set_active(false);
    SelectButtonPressed();
    set_active(Menu, true);
}

void SelectorManager::SelectButtonPressed() {
    // The stored number is the zero-based position in Items, so reordering the root's children
    // changes which driver a saved choice means.
    engine::store().set_int("selectedCharacter", IndexSelected);
    engine::runtime().scenes().load(GameScenes::kLevelName);
}

void SelectorManager::Purchase() {
    ItemsManager* it = current.get();
    GameManager* gm = GlobalVariables.get();
    if (!it || !gm) return;
    // Reloaded first so that the price is tested against the stored total, not against a working
    // copy changed since.
    gm->take_stored_coins();
    // Having exactly the price is enough: 2000 coins buy a driver that costs 2000.
    if (gm->Coins < it->value) {
        set_description("Not enough coins");
        return;
    }
    if (!it->Locked) {
        set_description("Already Owned");
        return;
    }
    it->Locked = false;
    engine::store().set_int(player_number_key(IndexSelected), 1);
    it->SetNewMaterial(true);
    gm->Purchase(it->value);
    // Comes last so that the labels are drawn from the state after the purchase.
    UpdateValues();
}

void SelectorManager::ResetItems() {
    GameManager* gm = GlobalVariables.get();
    if (!gm) return;
    gm->Coins += gm->CoinsSpent;
    // Zeroed so that a second reset refunds nothing: 500 coins with 2000 spent become 2500, and
    // stay 2500.
    gm->CoinsSpent = 0;
    // The same strict comparison as in paint_locks, so each driver locked here also gets the lock
    // material in the call below.
    for (int32_t i = 0; i < count(); ++i)
        if (ItemsManager* it = item(i); it && it->AvailableAtLvl > gm->Level) it->Locked = true;
    paint_locks();
    UpdateValues();
}

static const engine::Register<SelectorManager> registration("SelectorManager", [](auto& t) {
    using S = SelectorManager;
    t.field("GlobalVariables", &S::GlobalVariables);
    t.field("Menu", &S::Menu);
    // The labels stand in the order of the enumerator values 0, 1 and 2; a new action needs its
    // label at the matching place.
    t.enum_field("Onclick", &S::Onclick, {"ChangeMaterial", "PlayAnimation", "SelectSelected"});
    t.field("SelectionSpeed", &S::SelectionSpeed);
    t.field("DragSpeed", &S::DragSpeed);
    t.field("RotationItem", &S::RotationItem);
    t.field("FirstItem", &S::FirstItem);
    t.field("LockMaterial", &S::LockMaterial);
    t.field("FrameCamera", &S::FrameCamera);
    t.field("RotateItem", &S::RotateItem);
    t.field("RotationVector", &S::RotationVector);
    t.field("AnimToPlay", &S::AnimToPlay);
    t.field("circleS", &S::circleS);
    t.field("linear", &S::linear);
    t.field("Items", &S::Items);
    t.field("IndexSelected", &S::IndexSelected);
    t.field("TextSelectedName", &S::TextSelectedName);
    t.field("ItemData", &S::ItemData);
    t.field("TextTotalCoins", &S::TextTotalCoins);
    t.field("cam", &S::cam);
    t.field("pressed", &S::pressed);
    t.field("TransformStartRot", &S::TransformStartRot);
    t.field("TransformStartPos", &S::TransformStartPos);
    t.field("MouseStartPos", &S::MouseStartPos);
    t.field("rot", &S::rot);
    t.field("Deltamouse", &S::Deltamouse);
    t.field("angle", &S::angle);
    t.field("distance", &S::distance);
    t.field("InitialPosCam", &S::InitialPosCam);
    t.field("current", &S::current);
    t.field("istouch", &S::istouch);
    t.op("Pressed", &S::Pressed);
    t.op("SwapMaterial", &S::SwapMaterial);
    t.op("Select", &S::Select);
    t.op("SelectButtonPressed", &S::SelectButtonPressed);
    t.op("Purchase", &S::Purchase);
    t.op("isLocked", &S::isLocked);
    t.op("ResetItems", &S::ResetItems);
    t.op("UpdateValues", &S::UpdateValues);
});

}  // namespace curbside
