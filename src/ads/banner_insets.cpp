#include "ads/banner_insets.hpp"

#include <algorithm>

#include "ads/ads_service.hpp"
#include "core/game_scenes.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui.hpp"

namespace curbside {

namespace {

// The ad layer counts y down from the top edge; the UI counts it up from the bottom.
engine::ScreenRect ui_rect(const engine::AdScreenRect& r, int screen_height) {
    return {static_cast<float>(r.x), static_cast<float>(screen_height - (r.y + r.height)),
            static_cast<float>(r.width), static_cast<float>(r.height)};
}

bool same(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void keep_ui_clear_of_banners(engine::Runtime& rt) {
    engine::Ui& ui = rt.ui();
    ui.set_obstacles([&rt, &ui] {
        std::vector<engine::ScreenRect> out;
        const glm::vec2 s = ui.screen_size();
        const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
        if (AdsService* service = AdsService::find())
            for (const engine::BannerInfo& b : service->sdk().banners_on_screen())
                out.push_back(ui_rect(engine::banner_rect(b.size, b.position, w, h), h));
        // A level hides its top banner under every dialog and shows it again on the dialog's
        // OK: its room stays reserved while the level's scene runs, so that the HUD keeps its
        // place whether the banner is up or not.
        if (rt.scenes().active_name() == GameScenes::kLevelName) {
            const engine::ScreenRect top = ui_rect(
                engine::banner_rect(engine::AdSize::smart_banner(), engine::AdPosition::Top, w, h),
                h);
            if (std::none_of(out.begin(), out.end(), [&](auto& r) { return same(r, top); }))
                out.push_back(top);
        }
        return out;
    });
}

}  // namespace curbside
