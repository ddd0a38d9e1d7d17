#pragma once
// The driver carousel of the showroom, on the carousel root (the drivers are the root's
// children, in order; the SelectorEditor on the same root holds the layout). It brings a driver
// to the front by dragging, tapping or the arrow keys, glides there, shows the driver's name,
// description and the coin total on three labels found by object name ("TextItemSelected",
// "ItemData", "TotalCoins"), sells locked drivers for coins and, on selection, stores
// "selectedCharacter" and loads the gameplay scene "Level1".
//
// Taps: a ray from the main camera through the pointer picks the driver it hits (the editor
// gave each a box volume); a tap that hits nothing picks the previous driver in the left half
// of the screen and the next in the right half.
//
// Implemented in selector_manager.cpp (start, labels, actions) and selector_pointer.cpp (per
// frame: pointer, glide, spin, camera framing, arrow keys).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/widgets.hpp"

namespace curbside {

class GameManager;
class ItemsManager;
class SelectorEditor;

class SelectorManager : public engine::Component {
  public:
    // What a tap on the driver already at the front does.
    enum class ActionOnCLick { ChangeMaterial = 0, PlayAnimation = 1, SelectSelected = 2 };

    // Set in the scene.
    engine::ComponentRef<GameManager> GlobalVariables;
    engine::ObjectRef Menu;  // shown after a selection
    ActionOnCLick Onclick = ActionOnCLick::SelectSelected;
    float SelectionSpeed = 5;  // glide: fraction per second of the remaining way
    float DragSpeed = 10;      // a drag turns physics step x pixels x DragSpeed degrees
    float RotationItem = 5;    // spin of the driver at the front, tenths of a degree per second
    int32_t FirstItem = 1;     // 1-based index of the driver shown first
    std::shared_ptr<engine::Material> LockMaterial;  // on drivers that cannot yet be had
    bool FrameCamera = false;
    bool RotateItem = false;
    glm::vec3 RotationVector{0, 1, 0};  // spin axis of the driver at the front
    std::string AnimToPlay;             // default animation state of a tap

    // Run-time state.
    engine::ComponentRef<SelectorEditor> circleS;
    glm::vec3 linear{1, 0, 0};  // copy of the row direction
    std::vector<engine::ObjectRef> Items;
    int32_t IndexSelected = 0;  // the driver at the front
    engine::ComponentRef<engine::Text> TextSelectedName, ItemData, TextTotalCoins;
    engine::ObjectRef cam;
    bool pressed = false;  // the carousel still has to glide to IndexSelected
    glm::vec3 TransformStartRot{0}, TransformStartPos{0}, MouseStartPos{0};  // at the press
    float rot = 0;
    glm::vec2 Deltamouse{0};  // press position - pointer position, screen pixels
    float angle = 0;          // degrees between neighbours on the ring
    float distance = 0;       // row spacing
    glm::vec3 InitialPosCam{0};
    engine::ComponentRef<ItemsManager> current;  // the driver at the front
    bool istouch = false;                        // the current press counts

    void onEnable() override;
    void start() override;
    void update() override;

    void Pressed(bool next);
    void SwapMaterial(bool up);
    void Select();
    void SelectButtonPressed();
    void Purchase();
    bool isLocked();
    // Refunds this visit's spending into the working copy and locks again, in memory only,
    // every driver above the player's level.
    void ResetItems();

    void UpdateValues();  // the label refresh

  private:
    int32_t count() const { return static_cast<int32_t>(Items.size()); }
    engine::Object* driver(int32_t index) const;
    ItemsManager* item(int32_t index) const;
    bool is_row() const;
    int32_t player_level() const;
    void set_description(const std::string& text);
    void paint_locks();

    void handle_pointer();
    void release(glm::vec2 pointer);
    void tap_on(engine::Object& hit);  // a tap ray hit this object
    void tap_action();                 // what a tap on the driver at the front does
    void play_front_animation();
    void glide();
    void spin_front();
    void frame_camera();
};

}  // namespace curbside
