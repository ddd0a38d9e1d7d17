#include "engine/coin_flight.hpp"

#include <algorithm>
#include <charconv>

#include <glm/geometric.hpp>

#include "engine/object.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "engine/widgets.hpp"

namespace engine {

namespace {

// The label's whole number, or -1 when it holds none.
long long total_of(const Text* t) {
    if (!t) return -1;
    long long v = -1;
    const char* b = t->text.data();
    auto [end, err] = std::from_chars(b, b + t->text.size(), v);
    return err == std::errc() && end == b + t->text.size() ? v : -1;
}

// The share of each coin's own flight, which starts `stagger` after the coin before it.
constexpr float kStagger = 0.35f;

}  // namespace

void CoinFlight::start() {
    born_ = runtime().clock().real_time();
    last_total_ = total_of(counter.get());
}

void CoinFlight::update() {
    const double now = runtime().clock().real_time();
    const long long total = total_of(counter.get());
    if (total != last_total_ && total >= 0 && last_total_ >= 0 && now - born_ > 1) {
        flying_since_ = now;
        outgoing_ = total < last_total_;
    }
    if (total >= 0) last_total_ = total;
    if (flying_since_ >= 0 && now - flying_since_ > seconds) flying_since_ = -1;
}

std::vector<glm::vec2> CoinFlight::positions(const Ui& ui) const {
    std::vector<glm::vec2> out;
    const Text* label = counter.get();
    if (flying_since_ < 0 || !label || coins <= 0 || seconds <= 0) return out;
    auto target = ui.rect_of(label->object());
    if (!target) return out;
    const double now = runtime().clock().real_time();
    const float t = static_cast<float>((now - flying_since_) / seconds);
    const glm::vec2 size = ui.screen_size();
    const glm::vec2 middle{size.x / 2, size.y / 2}, counter_at = centre_of(*target);
    const glm::vec2 from = outgoing_ ? counter_at : middle, to = outgoing_ ? middle : counter_at;
    // Each coin flies for 1 / (1 + stagger * (coins - 1)) of the whole time.
    const float span = 1 / (1 + kStagger * static_cast<float>(coins - 1));
    for (int i = 0; i < coins; ++i) {
        const float own = (t - kStagger * span * static_cast<float>(i)) / span;
        if (own <= 0 || own >= 1) continue;
        // Into the counter: slow off, fast in. Out of it: fast off, slowing as it goes.
        const float eased = outgoing_ ? 1 - (1 - own) * (1 - own) : own * own;
        // Arcs a little above the straight line, by the distance times 0.2 at its middle.
        const glm::vec2 line = from + (to - from) * eased;
        const float lift = 0.2f * glm::length(to - from) * 4 * eased * (1 - eased);
        out.push_back({line.x, line.y + lift});
    }
    return out;
}

static const Register<CoinFlight> registration("CoinFlight", [](auto& t) {
    t.field("counter", &CoinFlight::counter);
    t.field("coins", &CoinFlight::coins);
    t.field("seconds", &CoinFlight::seconds);
});

}  // namespace engine
