#pragma once
// What scenario scripts do to the player's vehicle and to loose objects: `player park`,
// `player place`, `player face`, `player velocity`, `player release` and `move`. The vehicle root
// is the object of the Rigidbody on or above the active object tagged "Player". Moves change
// transforms only; the physics bridge takes them up at the next step, as it does for any move
// made by code.

#include <optional>
#include <string>

namespace engine {
class Object;
}

namespace scenario {

// Why a command could not act: the FAIL line's expected and found parts.
struct Refusal {
    std::string expected, found;
};
using Outcome = std::optional<Refusal>;

// The vehicle root at the centre of the zone's trigger volume, facing the zone's forward
// axis, at rest (a held velocity ends).
Outcome park_player(engine::Object* zone);
// The vehicle root at world x, z (its height kept), at rest.
Outcome place_player(float x, float z);
// The vehicle root turned where it stands to face compass `degrees` (0 world +z, 90 world +x),
// upright, at rest.
Outcome face_player(float degrees);
// Holds the root at that velocity through every physics step until release_player.
Outcome hold_player_velocity(float vx, float vz);
Outcome release_player();

// Any object to world x, z (its height kept) / to the centre of the zone's trigger volume.
Outcome move_object(engine::Object* object, float x, float z);
Outcome move_object_into(engine::Object* object, engine::Object* zone);

}  // namespace scenario
