#pragma once
// The banner sizes and screen positions the game asks for. The facade passes them through to
// the ad provider unchanged; the ad manager turns them into the ads SDK's own values.
//   SmartBanner      the screen's full width, a height the SDK picks
//   MediumRectangle  300 x 250
//   Top              top edge, centred
//   BottomRight      bottom-right corner
// Registered operations take them by name ("SmartBanner", "BottomRight").

#include "engine/reflection.hpp"

namespace curbside {

enum class BannerSize { SmartBanner, MediumRectangle };
enum class BannerPosition { Top, BottomRight };

}  // namespace curbside

namespace engine {

template <>
struct FieldTraits<curbside::BannerSize> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Enum, "BannerSize"};
        d.enum_names = {"SmartBanner", "MediumRectangle"};
        return d;
    }
    static Value to(curbside::BannerSize x) { return static_cast<int32_t>(x); }
    static curbside::BannerSize from(const Value& v) {
        int32_t i = FieldTraits<int32_t>::from(v);
        if (i < 0 || i > 1) throw ValueTypeError("no banner size " + std::to_string(i));
        return static_cast<curbside::BannerSize>(i);
    }
};

template <>
struct FieldTraits<curbside::BannerPosition> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Enum, "BannerPosition"};
        d.enum_names = {"Top", "BottomRight"};
        return d;
    }
    static Value to(curbside::BannerPosition x) { return static_cast<int32_t>(x); }
    static curbside::BannerPosition from(const Value& v) {
        int32_t i = FieldTraits<int32_t>::from(v);
        if (i < 0 || i > 1) throw ValueTypeError("no banner position " + std::to_string(i));
        return static_cast<curbside::BannerPosition>(i);
    }
};

}  // namespace engine
