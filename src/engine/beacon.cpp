/*
 * Makes Beacon known to reflection under its name, with the scene-set look and the per-frame state
 * alike listed as fields.
 */
#include "engine/beacon.hpp"

#include "engine/reflection.hpp"

namespace engine {

static const Register<Beacon> registration("Beacon", [](auto& t) {
    t.field("color", &Beacon::color);
    t.field("icon", &Beacon::icon);
    t.field("lit", &Beacon::lit);
    t.field("occupied", &Beacon::occupied);
    t.field("fill", &Beacon::fill);
    t.field("seconds_left", &Beacon::seconds_left);
});

}  // namespace engine
