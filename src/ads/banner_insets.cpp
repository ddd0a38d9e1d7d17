#include "ads/banner_insets.hpp"

#include "ads/ads_service.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"

namespace curbside {

void keep_ui_clear_of_banners(engine::Runtime& rt) {
    engine::Ui& ui = rt.ui();
    ui.set_obstacles([&ui] {
        std::vector<engine::ScreenRect> out;
        AdsService* service = AdsService::find();
        if (!service) return out;
        const glm::vec2 s = ui.screen_size();
        const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
        for (const engine::BannerInfo& b : service->sdk().banners_on_screen()) {
            engine::AdScreenRect r = engine::banner_rect(b.size, b.position, w, h);
            // The ad layer counts y down from the top edge; the UI counts it up from the bottom.
            out.push_back({static_cast<float>(r.x), static_cast<float>(h - (r.y + r.height)),
                           static_cast<float>(r.width), static_cast<float>(r.height)});
        }
        return out;
    });
}

}  // namespace curbside
