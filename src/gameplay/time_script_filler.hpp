#pragma once
// `time_script`: a holder for the countdown's filler image reference, without behaviour. Its
// file is not named after the class because time_script.hpp holds the countdown TimeScript.

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace curbside {

class time_script : public engine::Component {
  public:
    engine::ObjectRef timerFiller;
};

}  // namespace curbside
