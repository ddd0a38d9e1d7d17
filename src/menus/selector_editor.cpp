// Layout of the driver carousel.
// Needs: the carousel root's children (the drivers), the layout fields, the showroom camera.
// Gives: driver i at (Radius cos(i a), 0, Radius sin(i a)) about the root on a ring, with a
// the whole degrees of 360 / count, or at LinearVector x (Radius x i x 0.5) on a row; the
// centre of each driver's renderer bounds, not its pivot, lands on its point. Every driver
// gets an item component and a box collision volume (so that a tap ray can hit it).
// How: the list follows the children: it is rebuilt when their count or the first driver
// changed; missing components are added where they are missing only.

#include "menus/selector_editor.hpp"

#include <cmath>

#include "engine/box_volume.hpp"
#include "engine/shape.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "menus/items_manager.hpp"
#include "menus/showroom_look.hpp"

namespace curbside {

namespace {
// A tap-ray volume around what the part shows: its shape's footprint and height, standing on
// the part's origin (a unit box when it shows nothing).
void add_volume(engine::Object& part, const engine::Shape* look) {
    auto& box = part.add_component<engine::BoxVolume>();
    if (!look) return;
    box.size = {look->size.x, look->height, look->size.y};
    box.center = {0, look->height / 2, 0};
}
}  // namespace

void SelectorEditor::awake() {
    rebuild_items();
    layout();
}

void SelectorEditor::update() {
    layout();
}

void SelectorEditor::rebuild_items() {
    Items.clear();
    for (const auto& child : object().children()) Items.push_back(child->ref());
}

void SelectorEditor::layout() {
    engine::Object& root = object();
    const size_t count = root.child_count();
    LinearVector = {LinearX, LinearY, LinearZ};
    if (count == 0) return;
    angle = static_cast<float>(360 / static_cast<int>(count));

    if (Items.size() != count || Items.front().get() != root.child(0)) rebuild_items();
    for (size_t i = 0; i < count; ++i) {
        engine::Object& driver = *root.child(i);
        const float a = glm::radians(static_cast<float>(i) * angle);
        const glm::vec3 point = Type == SelectorType::Circular
                                    ? glm::vec3(Radius * std::cos(a), 0, Radius * std::sin(a))
                                    : LinearVector * (Radius * static_cast<float>(i) * 0.5f);
        driver.transform().set_local_position(point);
        if (engine::Shape* look = renderer_of(driver))
            driver.transform().translate(root.transform().transform_point(point) -
                                         bounds_centre(*look));

        if (!driver.get_component<ItemsManager>()) driver.add_component<ItemsManager>();
        bool any_part = false;
        for (const auto& part : driver.children())
            if (engine::Shape* look = part->get_component<engine::Shape>()) {
                any_part = true;
                if (!part->get_component<engine::BoxVolume>()) add_volume(*part, look);
            }
        if (!any_part && !driver.get_component<engine::BoxVolume>())
            add_volume(driver, driver.get_component<engine::Shape>());
    }

    if (engine::Object* cam = MenuCamera.get()) {
        cam->transform().set_euler_angles(glm::vec3(0, -90, 0) + CameraRotation);
        cam->transform().set_position({CameraOffset + CameraPosition.x,
                                       root.transform().position().y + CameraPosition.y,
                                       CameraPosition.z});
    }
}

static const engine::Register<SelectorEditor> registration("SelectorEditor", [](auto& t) {
    using S = SelectorEditor;
    t.field("MenuCamera", &S::MenuCamera);
    t.field("CameraOffset", &S::CameraOffset);
    t.field("CameraPosition", &S::CameraPosition);
    t.field("CameraRotation", &S::CameraRotation);
    t.enum_field("Type", &S::Type, {"Circular", "Linear"});
    t.field("Radius", &S::Radius);
    t.field("LinearX", &S::LinearX);
    t.field("LinearY", &S::LinearY);
    t.field("LinearZ", &S::LinearZ);
    t.field("LinearVector", &S::LinearVector);
    t.field("Items", &S::Items);
    t.field("angle", &S::angle);
    t.op("layout", &S::layout);
});

}  // namespace curbside
