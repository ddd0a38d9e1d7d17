// Queries of scenario scripts: each answers text compared word for word by `expect`.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/scenario/scenario_ads.hpp"
#include "app/scenario/scenario_refs.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/value_text.hpp"
#include "core/coin_counter.hpp"
#include "engine/audio.hpp"
#include "engine/coin_flight.hpp"
#include "engine/device_headless.hpp"
#include "engine/number_format.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "engine/ui_check.hpp"
#include "engine/ui_stand_ins.hpp"
#include "engine/widgets.hpp"
#include "platform/animation_player.hpp"
#include "platform/animator.hpp"
#include "platform/hud_guide.hpp"
#include "platform/vehicle_controller.hpp"

namespace scenario {

using namespace engine;

namespace {

// Words each query takes, its name included; 0 means "all the words there are".
const std::map<std::string, size_t, std::less<>> kArity = {
    {"store", 2},        {"active", 2},
    {"active-self", 2},  {"exists", 2},
    {"text", 2},         {"color", 2},
    {"fill", 2},         {"interactable", 2},
    {"scale", 2},        {"position", 2},
    {"rotation", 2},     {"field", 3},
    {"static", 3},       {"result", 0},
    {"count", 2},        {"scene", 1},
    {"timescale", 1},    {"time", 1},
    {"quality", 1},      {"vsync", 1},
    {"antialiasing", 1}, {"resolution", 1},
    {"urls", 1},         {"url-count", 1},
    {"vibrations", 1},   {"video", 1},
    {"music", 1},        {"music-volume", 1},
    {"playing", 2},      {"animation", 2},
    {"ads-requests", 2}, {"ads-shown", 2},
    {"ad-on-screen", 1}, {"banner-on-screen", 2},
    {"layout-check", 0}, {"widget-at", 3},
    {"focus", 1},        {"dialog", 1},
    {"rect", 2},         {"safe-area", 1},
    {"arrow", 1},        {"arrow-points-to", 3},
    {"minimap", 1},      {"arrow-leads-to", 3},
    {"gear", 1},         {"arrow-drawn-towards", 3},
    {"stand-ins", 1},    {"player-seen", 2},
    {"parts-seen", 2},

    {"picture", 2},      {"object-at", 3},
    {"model-at", 3},     {"coins-in-flight", 1},
    {"coin-counters", 1}};

// Queries of the language whose game parts are not built yet.
const std::vector<std::string> kNotYet = {};

// The first HUD component of that kind active in the scene.
template <class T>
T* first_active() {
    // The walk has no early exit, so once `found` is set the remaining objects are passed over at
    // the top. An active object without the component leaves it null and the search goes on.
    T* found = nullptr;
    runtime().world().for_each_object([&](Object& o) {
        if (found || o.destroy_pending() || !o.active_in_hierarchy()) return;
        found = o.get_component<T>();
    });
    return found;
}

// x y w h in whole screen pixels.
std::string rect_words(const ScreenRect& r) {
    // Each number is rounded by itself, halves away from zero: 10.5 becomes 11 and -0.5 becomes
    // -1.
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return n(r.x) + " " + n(r.y) + " " + n(r.w) + " " + n(r.h);
}

std::string stored_text(Store& store, const std::string& key) {
    auto v = store.get(key);
    // A key without a value answers `absent`, which a script cannot tell from a stored string with
    // that same text.
    if (!v) return "absent";
    switch (v->type) {
        case StoredType::Int:
            return format_number(v->i);
        case StoredType::Float:
            return format_number(v->f);
        case StoredType::String:
            return v->s;
    }
    return "absent";
}

std::string vec3_text(glm::vec3 v) {
    return format_vec3(v.x, v.y, v.z);
}

// Looks for a component of exactly this registered type whose object has a child, and takes the
// AudioSource of the first child. Null when the type is not registered or no such source exists.
// Whether the objects are active is not asked.
AudioSource* music_source() {
    const TypeInfo* t = TypeRegistry::instance().find("SoundManager_Script");
    if (!t) return nullptr;
    AudioSource* found = nullptr;
    runtime().world().for_each_object([&](Object& o) {
        if (found || o.destroy_pending()) return;
        for (auto& c : o.components())
            if (c->type() == t && o.child(0)) {
                found = o.child(0)->get_component<AudioSource>();
                return;
            }
    });
    return found;
}

// The labels that show the coin total: those with a CoinCounter, and those the menu's
// controllers fill with it themselves (the menu's `Coins`, the showroom's `TextTotalCoins`).
// Each once, in hierarchy order.
std::vector<Object*> coin_labels() {
    static const std::pair<const char*, const char*> kFilledBy[] = {
        {"Menus_Script_Handler", "Coins"}, {"SelectorManager", "TextTotalCoins"}};
    // Pointers gathered here serve only to recognise the objects in the second walk below; they
    // are compared, not followed.
    std::vector<const Object*> named;
    for (auto [type, field] : kFilledBy) {
        const TypeInfo* t = TypeRegistry::instance().find(type);
        const FieldInfo* f = t ? t->field(field) : nullptr;
        // A controller type or field that is not registered is passed over, so its label is then
        // listed only if it has a CoinCounter.
        if (!f) continue;
        runtime().world().for_each_object([&](Object& o) {
            if (o.destroy_pending()) return;
            for (auto& c : o.components()) {
                if (c->destroyed() || c->type() != t) continue;
                Value v = f->get(*c);
                // The field is read through reflection, so its kind is tested before it is taken
                // as a component reference; an empty reference adds nothing.
                if (!v.is<ComponentRef<Component>>()) continue;
                if (Component* label = v.as<ComponentRef<Component>>().get())
                    named.push_back(&label->object());
            }
        });
    }
    // Walking the world again gives each label once and in world order, even when a controller
    // names an object that also has a CoinCounter. Only objects with a Text get in, and
    // `coin-counters` relies on that when it reads the text without a null check.
    std::vector<Object*> out;
    runtime().world().for_each_object([&](Object& o) {
        if (o.destroy_pending() || !o.get_component<Text>()) return;
        if (o.get_component<curbside::CoinCounter>() ||
            std::find(named.begin(), named.end(), &o) != named.end())
            out.push_back(&o);
    });
    return out;
}

// Whether the label is drawn: active, inside a screen canvas, and not in a dialog that waits
// behind the shown one.
bool drawn(const Ui& ui, const Object& o) {
    if (!o.active_in_hierarchy() || !ui.rect_of(o)) return false;
    // The walk starts at the label itself and goes up to the root, because the waiting dialog may
    // be any object above it.
    for (const Object* a = &o; a; a = a->parent())
        if (ui.waiting_dialog(*a)) return false;
    return true;
}

}  // namespace

// What the last screenshot showed (game_picture.hpp): `picture FACT`, or what is drawn at a
// point of it given as fractions of its width and height, `object-at X Y` / `model-at X Y`.
std::string Runner::picture_query(Words words) {
    // The facts are those of the last screenshot, so whatever moved since then does not change the
    // answers until another one is taken.
    if (!picture_) error(words[0] + ": no screenshot taken yet");
    const app::PictureFacts& f = *picture_;
    const std::string& q = words[0];
    auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
    if (q == "parts-seen") {
        // Each child of the object by its path, counted once when it or anything below it
        // has a pixel in the id pass.
        Object* o = resolve_ref(words[1]).as_object();
        if (!o) error(q + " needs an object: " + words[1]);
        std::vector<std::string> children;
        for (auto& c : o->children()) children.push_back(c->path());
        // Id n belongs to f.objects[n - 1] and 0 names no entry, so the table has one slot more
        // than there are objects and slot 0 stays false.
        std::vector<bool> drawn(f.objects.size() + 1, false);
        for (uint32_t id : f.ids)
            if (id) drawn[id] = true;
        int seen = 0;
        for (const std::string& c : children) {
            for (size_t id = 1; id < drawn.size(); ++id) {
                const std::string& p = f.objects[id - 1].path;
                // The added slash keeps siblings with longer names apart: for the child Car/Door,
                // a pixel of Car/Door/Handle counts and one of Car/Door2 does not.
                if (drawn[id] && (p == c || p.starts_with(c + "/"))) {
                    ++seen;
                    break;
                }
            }
        }
        return std::to_string(seen);
    }
    if (q == "arrow-drawn-towards") {
        auto towards = parse_float(words[1]), within = parse_float(words[2]);
        if (!towards || !within || *within < 0) error(q + " takes compass degrees and a margin");
        if (!f.arrow.found) return "none";
        // The difference is taken the short way round the circle: an axis of 350 against 10
        // degrees is 340 apart, and min(340, 20) gives 20. The margin itself still passes.
        float off = std::fmod(std::abs(f.arrow.axis - *towards), 360.0f);
        return yes(std::min(off, 360 - off) <= *within);
    }
    if (q == "object-at" || q == "model-at") {
        auto x = parse_float(words[1]), y = parse_float(words[2]);
        if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1)
            error(q + " takes fractions of the picture, 0 to 1");
        const app::PictureFacts::Drawn* d = f.at(*x, *y);
        // Nothing drawn at that point answers `none`. A beacon answers the bare word `beacon` to
        // model-at, while object-at gives its path with ` (beacon)` after it.
        if (!d) return "none";
        if (q == "model-at") return d->beacon ? "beacon" : d->model;
        return d->beacon ? d->path + " (beacon)" : d->path;
    }
    const std::string& fact = words[1];
    // The share of the player's vehicle the picture shows: its pixels over its pixels drawn
    // alone in the same view.
    const float share = f.player_pixels_alone > 0 ? static_cast<float>(f.player_pixels) /
                                                        static_cast<float>(f.player_pixels_alone)
                                                  : 0.0f;
    if (q == "player-seen") {
        auto least = parse_float(fact);
        if (!least || *least < 0 || *least > 1) error("player-seen takes a share, 0 to 1");
        // The pixel count is tested as well because share is 0 when the vehicle drawn alone has no
        // pixels; a least share of 0 would otherwise answer true for it.
        return yes(f.player_pixels_alone > 0 && share >= *least);
    }
    if (fact == "player-pixels") return std::to_string(f.player_pixels);
    if (fact == "player-whole") return yes(f.player_whole);
    if (fact == "player-share") {
        if (f.player_pixels_alone == 0) return "none";
        // Rounded to two places, unlike the share that player-seen compares: 0.496 answers as 0.5
        // here, yet `player-seen 0.5` is false for it.
        return format_number(std::round(share * 100) / 100);
    }
    if (fact == "size") return std::to_string(f.width) + "x" + std::to_string(f.height);
    if (fact == "player-in-view") return yes(f.player_in_view);
    if (fact == "at-player") return f.at_player.empty() ? "none" : f.at_player;
    if (fact == "model-at-player") return f.model_at_player.empty() ? "none" : f.model_at_player;
    if (fact == "beacons-seen") return std::to_string(f.beacons_seen);
    // The paths are joined by commas without spaces, so that the whole list stays one word as long
    // as no path holds a space.
    if (fact == "beacons") {
        std::string all;
        for (const std::string& p : f.beacon_paths) all += (all.empty() ? "" : ",") + p;
        return all.empty() ? "none" : all;
    }
    // Filled pieces over all pieces, so 3 of 8 answers `3/8`; a picture without ring pieces
    // answers `none` rather than `0/0`.
    if (fact == "parking-ring")
        return f.ring_pieces ? std::to_string(f.ring_filled) + "/" + std::to_string(f.ring_pieces)
                             : "none";
    if (fact == "badges") {
        std::string all;
        for (const std::string& b : f.badges) all += (all.empty() ? "" : ",") + b;
        return all.empty() ? "none" : all;
    }
    if (fact == "holes") return std::to_string(f.holes);
    if (fact == "gl-errors") return std::to_string(f.gl_errors);
    if (fact == "aspect-kept") return yes(f.aspect_error < 0.01f);
    if (fact == "draw-calls") return std::to_string(f.draw_calls);
    if (fact == "varied") return yes(f.colours >= 50);
    // The remainder is taken after rounding, so an axis of 359.6 becomes 360 and answers 0, never
    // 360.
    if (fact == "arrow-axis")
        return f.arrow.found ? std::to_string(std::lround(f.arrow.axis) % 360) : "none";
    if (fact == "arrow-length-ratio") {
        if (!f.arrow.found) return "none";
        // One decimal is always written, so a ratio of 2 answers `2.0`; a script has to expect
        // that form. snprintf cuts off anything longer than the buffer.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", f.arrow.length_ratio);
        return text;
    }
    if (fact == "arrow-reads-one-way") return f.arrow.found ? yes(f.arrow.reads_one_way()) : "none";
    // Reached when no fact above matched. The list in the message is written by hand, so a new
    // fact needs a branch above and its name here.
    error("unknown picture fact: " + fact +
          " (size, player-in-view, at-player, model-at-player, beacons-seen, holes, gl-errors, "
          "beacons, parking-ring, badges, aspect-kept, draw-calls, varied, arrow-axis, "
          "arrow-length-ratio, arrow-reads-one-way, player-pixels, player-share, player-whole)");
}

size_t Runner::query_arity(Words words) const {
    // An unknown name ends the script with its line number here, before any lookup that assumes
    // the name is in the table.
    auto it = kArity.find(words[0]);
    if (it == kArity.end()) throw ScriptError(line_, "unknown query: " + words[0]);
    // For a query of open length the last word is left out of the count: five words, `result`
    // included, give 4. That leaves room for one more word after the query.
    return it->second == 0 ? words.size() - 1 : it->second;
}

std::string Runner::query(Words words) {
    if (words.empty()) error("a query is missing");
    const std::string& q = words[0];
    size_t arity = query_arity(words);
    // A query of open length skips the check, as query_arity answers one less than the words given
    // and the two could never be equal. kArity.at cannot fail here, because query_arity has
    // already refused names outside the table.
    if (kArity.at(q) != 0 && words.size() != arity)
        error("query " + q + " takes " + std::to_string(arity - 1) + " words");
    for (auto& n : kNotYet)
        if (q == n) error("not available yet: " + q);

    // Answered ahead of the game() call below, straight from the runner's own store.
    if (q == "store") return stored_text(*store_, words[1]);
    if (q == "picture" || q == "object-at" || q == "model-at" || q == "arrow-drawn-towards" ||
        q == "player-seen" || q == "parts-seen")
        return picture_query(words);
    Runtime& rt = game();
    if (q == "scene") return rt.scenes().active_name();
    if (q == "ads-requests" || q == "ads-shown" || q == "ad-on-screen" || q == "banner-on-screen") {
        // `ad-on-screen` takes no further word and so passes an empty kind; the other three have
        // passed the arity check and do have words[1].
        auto answer = ads_query(q, words.size() > 1 ? words[1] : "");
        if (!answer) error("unknown ad kind for " + q + ": " + words[1]);
        return *answer;
    }
    if (q == "layout-check") {
        // The screen as it is now, or laid out again at each window size named (WxH), as a
        // live resize would lay it out, and then back at its own size.
        std::vector<std::string> problems;
        if (words.size() == 1) problems = layout_problems(rt.ui());
        for (size_t i = 1; i < words.size(); ++i) {
            const std::string_view size = words[i];
            const size_t x = size.find('x');
            // `1280x720` splits at the first x into 1280 and 720. Without an x, the height stays
            // empty and the size is refused, as are zero and negative numbers.
            auto w = parse_int32(size.substr(0, x));
            auto h = x == std::string_view::npos ? std::nullopt : parse_int32(size.substr(x + 1));
            if (!w || !h || *w <= 0 || *h <= 0) error("bad window size " + words[i] + " (WxH)");
            rt.ui().set_screen_size([w = *w, h = *h] { return glm::vec2(w, h); });
            // A new size has to be followed by begin_frame before the layout is checked, else the
            // check would still see the rectangles of the size before.
            rt.ui().begin_frame();
            for (const std::string& p : layout_problems(rt.ui()))
                problems.push_back(words[i] + ": " + p);
        }
        // An empty function takes the override away again. With no sizes named nothing was
        // overridden, so there is nothing to put back.
        if (words.size() > 1) {
            rt.ui().set_screen_size({});
            rt.ui().begin_frame();
        }
        // Each problem goes to the output, while the answer holds only the count and the first
        // one. A script that wants a clean layout expects `ok`.
        for (const std::string& p : problems) out_ << "layout: " << p << "\n";
        if (problems.empty()) return "ok";
        return std::to_string(problems.size()) + " problems: " + problems.front();
    }
    if (q == "stand-ins") {
        const std::vector<std::string> found = stand_ins(rt.ui());
        for (const std::string& s : found) out_ << "stand-in: " << s << "\n";
        if (found.empty()) return "none";
        return std::to_string(found.size()) + " stand-ins: " + found.front();
    }
    if (q == "widget-at") {
        auto x = parse_float(words[1]), y = parse_float(words[2]);
        if (!x || !y) error("bad position");
        // The hit may be a label or picture inside a control, so the walk goes up from it to the
        // nearest Button or Slider: a click on a button's caption answers the button's path.
        for (Object* o = rt.ui().hit({*x, *y}); o; o = o->parent())
            if (o->get_component<Button>() || o->get_component<Slider>()) return o->path();
        return "none";
    }
    if (q == "coins-in-flight") {
        CoinFlight* f = first_active<CoinFlight>();
        // No active CoinFlight and one with no coins in the air both answer 0.
        return std::to_string(f ? f->positions(rt.ui()).size() : 0);
    }
    if (q == "coin-counters") {
        std::string s;
        for (Object* o : coin_labels())
            if (drawn(rt.ui(), *o)) s += (s.empty() ? "" : " | ") + o->get_component<Text>()->text;
        return s.empty() ? "none" : s;
    }
    if (q == "focus") {
        Button* b = rt.ui().focused();
        return b ? b->object().path() : "none";
    }
    if (q == "dialog") {
        Object* d = rt.ui().shown_dialog();
        return d ? d->path() : "none";
    }
    if (q == "safe-area") {
        ScreenRect r = rt.ui().safe_area();
        return rect_words(r);
    }
    if (q == "rect") {
        Object* o = resolve_ref(words[1]).as_object();
        if (!o) return "none";
        auto r = rt.ui().rect_of(*o);
        return r ? rect_words(*r) : "none";
    }
    if (q == "timescale") return format_number(rt.clock().time_scale());
    if (q == "time")
        return format_number(
            static_cast<float>(rt.clock().time()));  // as a float, like the engine's own clock
    if (q == "quality") return format_number(rt.device().quality_level());
    if (q == "vsync") return format_number(rt.device().vsync_count());
    if (q == "antialiasing") return format_number(rt.device().antialiasing());
    if (q == "resolution") {
        auto r = rt.device().render_resolution();
        // Three words, such as `1280 720 windowed`.
        return std::to_string(r.width) + " " + std::to_string(r.height) + " " +
               (rt.device().fullscreen() ? "fullscreen" : "windowed");
    }
    if (q == "urls") {
        const auto& links = device_->opened_links();
        if (links.empty()) return "none";
        std::string s;
        for (size_t i = 0; i < links.size(); ++i) s += (i ? " | " : "") + links[i];
        return s;
    }
    if (q == "url-count") return std::to_string(device_->opened_links().size());
    if (q == "vibrations") return std::to_string(device_->vibration_count());
    if (q == "video") {
        auto v = device_->last_video();
        return v ? *v : "none";
    }
    if (q == "music" || q == "music-volume") {
        AudioSource* s = music_source();
        if (!s) return "none";
        if (q == "music-volume") return format_number(s->volume);
        // Names the clip set on the source whether or not it is sounding; `playing` is the query
        // that tells that.
        return s->clip ? s->clip->name : "none";
    }
    if (q == "arrow") {
        HudGuide* g = first_active<HudGuide>();
        // A missing guide and one that is not shown give the same `none`.
        return g && g->shown ? g->distance_text() : "none";
    }
    if (q == "minimap") {
        HudMap* m = first_active<HudMap>();
        return m && m->shown ? (m->rotates ? "rotating" : "north-up") : "none";
    }
    if (q == "gear") {
        Object* root = player_vehicle_root();
        auto* vc = root ? root->get_component<VehicleController>() : nullptr;
        // There are two gears only: a vehicle that stands still answers D unless its reversing
        // flag is set.
        return vc ? (vc->reversing ? "R" : "D") : "none";
    }
    if (q == "count") {
        const TypeInfo* t = TypeRegistry::instance().find(words[1]);
        if (!t) error("unknown component type " + words[1]);
        int n = 0;
        rt.world().for_each_object([&](Object& o) {
            if (o.destroy_pending()) return;
            for (auto& c : o.components())
                if (!c->destroyed() && c->type() == t) ++n;
        });
        return std::to_string(n);
    }
    if (q == "static") {
        const TypeInfo* t = TypeRegistry::instance().find(words[1]);
        if (!t) error("unknown class " + words[1]);
        const StaticInfo* s = t->static_member(words[2]);
        if (!s) error("no class-wide member " + words[2] + " on " + words[1]);
        return value_text(s->get(), s->type);
    }
    if (q == "result") {
        if (words.size() < 3) error("expected result CLASS OPERATION [ARG...]");
        const TypeInfo* t = TypeRegistry::instance().find(words[1]);
        if (!t) error("unknown class " + words[1]);
        // The operation is looked up by name and by the number of words after it: `result CLASS
        // OPERATION A B` has five words and asks for one that takes two.
        const OpInfo* op = t->op(words[2], words.size() - 3);
        if (!op) error("no operation " + words[2] + " on " + words[1]);
        // The invoke below passes no component, so only class-wide operations may get that far.
        if (!op->class_wide)
            error(words[1] + "." + words[2] + " needs a component (use call on a reference)");
        // Refused before the call, so an operation without an answer is not run for its side
        // effects.
        if (op->result.kind == Kind::None) error(words[1] + "." + words[2] + " answers nothing");
        auto args = arguments(op->params, words.subspan(3));
        return value_text(op->invoke(nullptr, args), op->result);
    }

    // The rest name an object or a component.
    Target t = resolve_ref(words[1]);
    Object* o = t.as_object();
    // Must come before the `none` below: a reference that leads nowhere is a plain `false` to
    // `exists`, while the other queries answer `none` for it.
    if (q == "exists") return o && !o->destroyed() ? "true" : "false";
    if (!t.found()) return "none";
    if (q == "field") {
        // An object alone is not enough, since the field is looked up on the type of the component
        // named.
        if (!t.component) error("field needs a component reference: " + words[1]);
        const FieldInfo* f = t.component->type()->field(words[2]);
        if (!f) error("no field " + words[2] + " on " + t.component->type()->name);
        return value_text(f->get(*t.component), f->type);
    }
    if (!o) return "none";
    if (q == "arrow-points-to" || q == "arrow-leads-to") {
        // The target's straight-line bearing against the one from the vehicle to the object's
        // centre; or the bearing the arrow shows against the first leg of the way it would
        // lead to the object (along the roads, as to its target).
        HudGuide* g = first_active<HudGuide>();
        if (!g || !g->shown) return "none";
        auto within = parse_float(words[2]);
        if (!within || *within < 0) error("bad number of degrees: " + words[2]);
        glm::vec3 at = o->transform().position();
        // Starts with the straight-line bearing to the guide's target; arrow-leads-to replaces it
        // with the bearing of the way.
        float shown = g->bearing, truth = 0;
        if (q == "arrow-leads-to") {
            shown = g->way_bearing;
            truth = g->way_to({at.x, at.z}).bearing;
        } else {
            glm::vec2 to = glm::vec2(at.x, at.z) - g->vehicle;
            // The second part of `to` is world z, so the angle counts from +z towards +x: an
            // object 10 units along +x gives 90 degrees.
            truth = glm::degrees(std::atan2(to.x, to.y));
        }
        // atan2 answers -180 to 180, so the same direction can come as 350 and -10. Their
        // difference of 360 becomes 0 through the remainder, and the next line takes the shorter
        // way round.
        float off = std::fmod(std::abs(shown - truth), 360.0f);
        off = std::min(off, 360 - off);
        return off <= *within ? "true" : "false";
    }
    // An object switched on under a parent that is switched off answers false here and true to
    // `active-self`.
    if (q == "active") return o->active_in_hierarchy() ? "true" : "false";
    if (q == "active-self") return o->active_self() ? "true" : "false";
    // The scale is the object's own, without that of its parents.
    if (q == "scale") return vec3_text(o->transform().local_scale());
    if (q == "position") return vec3_text(o->transform().position());
    if (q == "rotation") return vec3_text(o->transform().euler_angles());
    if (q == "text") {
        Text* text = t.get<Text>();
        return text ? text->text : "none";
    }
    if (q == "color") {
        Color c;
        // Text is asked for first, so its colour is the one answered where a Text and an Image are
        // both found. The answer lists red, green, blue and alpha.
        if (Text* text = t.get<Text>())
            c = text->color;
        else if (Image* img = t.get<Image>())
            c = img->color;
        else
            return "none";
        return format_decimals3_list({c.r, c.g, c.b, c.a});
    }
    if (q == "fill") {
        Image* img = t.get<Image>();
        return img ? format_decimals3(img->fill_amount) : "none";
    }
    if (q == "interactable") {
        Button* b = t.get<Button>();
        return b ? (b->interactable ? "true" : "false") : "none";
    }
    if (q == "playing") {
        AudioSource* s = t.get<AudioSource>();
        return s ? (s->is_playing() ? "true" : "false") : "none";
    }
    if (q == "animation") {
        // An animation player's clip, else an animator's state; `none` before any.
        std::string last;
        // The animator is asked only when there is no animation player: a player that has not
        // played anything answers `none`, whatever state an animator beside it is in.
        if (auto* player = t.get<AnimationPlayer>())
            last = player->playing;
        else if (auto* animator = t.get<Animator>())
            last = animator->state;
        else
            return "none";
        return last.empty() ? "none" : last;
    }
    // Reached by a name that kArity lists but no branch above answers, so a new query needs both
    // its entry in the table and its branch.
    error("unknown query: " + q);
}

}  // namespace scenario
