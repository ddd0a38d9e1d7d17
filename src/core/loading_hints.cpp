#include "core/loading_hints.hpp"

namespace curbside {

// Registered (and so reset at every new run) with the hint display, as its "enableHints".
bool LoadingHints::enabled = false;

}  // namespace curbside
