#pragma once
// SDK handlers that hand their event to the main thread, for the ad managers.
// Needs: the run's AdsService; a token that expires with the component (a weak_ptr to
// anything it owns); a test, run on the main thread, of whether the event still concerns it.
// Gives: a handler for any SDK event signature. On the SDK thread it only copies the event's
// arguments and posts; on the main thread the body runs if the token holds and the test
// answers yes, so the component never sees an event of an ad it has replaced or destroyed.

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ads/ads_service.hpp"

namespace curbside {

template <class... A>
std::function<void(const A&...)> posted_handler(
    AdsService& service, std::weak_ptr<int> alive, std::function<bool()> still,
    std::type_identity_t<std::function<void(const A&...)>> body) {
    struct Target {
        std::weak_ptr<int> alive;
        std::function<bool()> still;
        std::function<void(const A&...)> body;
    };
    // Made here, on the main thread; the SDK thread only copies the shared pointer, so the
    // callables (and whatever they captured) are never copied off the main thread.
    auto target =
        std::make_shared<const Target>(Target{std::move(alive), std::move(still), std::move(body)});
    AdsService* to = &service;  // lives until the SDK thread that calls this has stopped
    return [to, target](const A&... args) {
        to->post([target, copied = std::make_tuple(args...)] {
            if (target->alive.expired() || !target->still()) return;
            std::apply(target->body, copied);
        });
    };
}

}  // namespace curbside
