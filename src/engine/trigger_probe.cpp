/*
 * Each callback bumps its counter and keeps the other object's path; stays repeat every step, so
 * they are counted without a log line.
 */
#include "engine/trigger_probe.hpp"

#include "engine/collider.hpp"
#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/reflection.hpp"

namespace engine {

void TriggerProbe::onTriggerEnter(Collider& other) {
    ++enters;
    last_other = other.object().path();
    log(object().path() + ": enter " + last_other);
}

void TriggerProbe::onTriggerStay(Collider& other) {
    ++stays;
    last_other = other.object().path();
}

void TriggerProbe::onTriggerExit(Collider& other) {
    ++exits;
    last_other = other.object().path();
    log(object().path() + ": exit " + last_other);
}

// Runs during static initialisation; content and scripts know the fields by these strings, so
// renaming one breaks them.
static const Register<TriggerProbe> registration("TriggerProbe", [](auto& t) {
    t.field("enters", &TriggerProbe::enters);
    t.field("stays", &TriggerProbe::stays);
    t.field("exits", &TriggerProbe::exits);
    t.field("last_other", &TriggerProbe::last_other);
});

}  // namespace engine
