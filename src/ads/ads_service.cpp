#include "ads/ads_service.hpp"

#include <cassert>
#include <filesystem>
#include <utility>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace curbside {

namespace {

// The run that owns the service and the service itself; the hook holds the only strong
// reference, so the service expires with its run.
engine::Runtime* g_owner = nullptr;
std::weak_ptr<AdsService> g_service;

engine::AdsSdkConfig content_config(const engine::Runtime& runtime) {
    std::filesystem::path file = runtime.content_dir() / "ads_sdk.json";
    std::error_code ec;
    if (runtime.content_dir().empty() || !std::filesystem::exists(file, ec)) return {};
    try {
        return engine::load_ads_sdk_config(file);
    } catch (const engine::AdsSdkConfigError& e) {
        engine::log(std::string("Ads: ") + e.what() + "; using the default ad configuration");
        return {};
    }
}

}  // namespace

AdsService::AdsService(engine::AdsSdkConfig config) : sdk_(std::move(config)) {}

AdsService& AdsService::install(engine::Runtime& runtime, engine::AdsSdkConfig config) {
    assert(!(g_owner == &runtime && !g_service.expired()) && "one ads service per run");
    auto service = std::make_shared<AdsService>(std::move(config));
    g_owner = &runtime;
    g_service = service;
    runtime.add_end_of_frame_hook(
        [service, &runtime] { service->advance_to(runtime.clock().real_time()); });
    return *service;
}

AdsService* AdsService::find() {
    engine::Runtime* current = engine::Runtime::current();
    if (!current || current != g_owner) return nullptr;
    // The hook keeps the service alive for as long as the run, so the pointer outlives this.
    return g_service.lock().get();
}

AdsService& AdsService::get() {
    if (AdsService* service = find()) return *service;
    engine::Runtime& runtime = engine::runtime();
    return install(runtime, content_config(runtime));
}

void AdsService::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

void AdsService::advance_to(double seconds) {
    // The clock never goes back; a test may have moved it past the run's real time.
    if (seconds > sdk_.now()) sdk_.advance_to(seconds);
    settle();
}

void AdsService::settle() {
    for (;;) {
        sdk_.sync();
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(posted_);
        }
        if (batch.empty()) return;
        for (auto& work : batch) work();
    }
}

}  // namespace curbside
