#pragma once
// A content author's probe for trigger volumes: counts the trigger callbacks its object gets
// and writes a log line for every enter and exit, "<object path>: enter <other path>". Put it
// next to a collider to see what sets the volume off (scenario scripts check the lines).

#include <cstdint>
#include <string>

#include "engine/component.hpp"

namespace engine {

class TriggerProbe : public Component {
  public:
    int32_t enters = 0;
    int32_t stays = 0;  // one per physics step per collider inside
    int32_t exits = 0;
    std::string last_other;  // path of the collider's object of the latest callback

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace engine
