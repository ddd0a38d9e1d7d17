/*
 * Carries out the scenario commands that move the player's vehicle or another object. Each command
 * checks its targets first and answers a Refusal before anything has changed; std::nullopt means
 * it was done. The vehicle is looked up again on each call, so no pointer to it outlives a
 * command, and a zone stands for the centre of its trigger collider. Parking, placing and turning
 * also end a held velocity, so a hold has to be given after them to last.
 */
#include "app/scenario/scenario_player.hpp"

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/collider.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime.hpp"

namespace scenario {

using namespace engine;

namespace {

Rigidbody* player_body() {
    Object* tagged = runtime().world().find_with_tag("Player");
    return tagged ? tagged->get_component_in_parent<Rigidbody>() : nullptr;
}

const Refusal kNoVehicle{"a vehicle (a rigid body above the active object tagged Player)", "none"};

// The zone's trigger volume: a trigger collider on the object, else on a descendant.
Collider* trigger_volume(Object& zone) {
    std::vector<Collider*> all;
    zone.get_components_in_children<Collider>(all);
    for (Collider* c : all)
        if (c->is_trigger) return c;
    return nullptr;
}

void put(Object& o, float x, float z) {
    glm::vec3 p = o.transform().position();
    o.transform().set_position({x, p.y, z});
}

// The hold ends before the speeds are zeroed, since a velocity still held would be given back to
// the body at the next physics step.
void come_to_rest(Rigidbody& rb) {
    rb.release_velocity();
    rb.set_velocity({0, 0, 0});
    rb.set_angular_velocity({0, 0, 0});
}

}  // namespace

Outcome park_player(Object* zone) {
    if (!zone) return Refusal{"a zone", "none"};
    Collider* volume = trigger_volume(*zone);
    if (!volume) return Refusal{"a trigger volume on " + zone->path(), "none"};
    Rigidbody* rb = player_body();
    if (!rb) return kNoVehicle;
    glm::vec3 centre = volume->world_center();
    // Only the x and z of the forward axis are used, so a tilted zone still leaves the vehicle
    // upright. atan2(x, z) counts from world +z towards +x: a forward of (1, 0, 0) gives 90
    // degrees.
    glm::vec3 f = volume->transform().forward();
    put(rb->object(), centre.x, centre.z);
    rb->object().transform().set_rotation(glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0)));
    come_to_rest(*rb);
    return std::nullopt;
}

Outcome place_player(float x, float z) {
    Rigidbody* rb = player_body();
    if (!rb) return kNoVehicle;
    put(rb->object(), x, z);
    come_to_rest(*rb);
    return std::nullopt;
}

Outcome face_player(float degrees) {
    Rigidbody* rb = player_body();
    if (!rb) return kNoVehicle;
    rb->object().transform().set_rotation(
        glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    come_to_rest(*rb);
    return std::nullopt;
}

Outcome hold_player_velocity(float vx, float vz) {
    Rigidbody* rb = player_body();
    if (!rb) return kNoVehicle;
    rb->hold_velocity({vx, 0, vz});
    return std::nullopt;
}

Outcome release_player() {
    Rigidbody* rb = player_body();
    if (!rb) return kNoVehicle;
    rb->release_velocity();
    return std::nullopt;
}

Outcome move_object(Object* object, float x, float z) {
    if (!object) return Refusal{"an object to move", "none"};
    put(*object, x, z);
    return std::nullopt;
}

Outcome move_object_into(Object* object, Object* zone) {
    if (!object) return Refusal{"an object to move", "none"};
    if (!zone) return Refusal{"a zone", "none"};
    Collider* volume = trigger_volume(*zone);
    if (!volume) return Refusal{"a trigger volume on " + zone->path(), "none"};
    glm::vec3 centre = volume->world_center();
    put(*object, centre.x, centre.z);
    return std::nullopt;
}

}  // namespace scenario
