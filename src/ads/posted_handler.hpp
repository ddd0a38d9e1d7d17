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
std::function<void(const A&...)> posted_handler(AdsService& service, std::weak_ptr<int> alive,
                                                std::function<bool()> still,
                                                std::type_identity_t<std::function<void(const A&...)>> body) {
    AdsService* to = &service;  // lives until the SDK thread that calls this has stopped
    return [to, alive = std::move(alive), still = std::move(still),
            body = std::move(body)](const A&... args) {
        to->post([alive, still, body, copied = std::make_tuple(args...)] {
            if (alive.expired() || !still()) return;
            std::apply(body, copied);
        });
    };
}

}  // namespace curbside
