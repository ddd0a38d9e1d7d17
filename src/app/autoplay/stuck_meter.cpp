/*
 * Sums crawling frames into a spell, which joins the total when a free frame ends it, if long
 * enough.
 */
#include "app/autoplay/stuck_meter.hpp"

#include <cmath>

namespace app {

void StuckMeter::add(bool pulling, float speed, float dt) {
    if (pulling && std::abs(speed) < kCrawl) {
        spell_ += dt;
        return;
    }
    if (spell_ >= kLeastSpell) done_ += spell_;
    spell_ = 0;
}

double StuckMeter::seconds() const {
    return done_ + (spell_ >= kLeastSpell ? spell_ : 0);
}

}  // namespace app
