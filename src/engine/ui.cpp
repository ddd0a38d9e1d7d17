#include "engine/ui.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/device.hpp"
#include "engine/runtime.hpp"

namespace engine {

Ui::Ui(Runtime& rt) : rt_(rt) {}

glm::vec2 Ui::screen_size() const {
    if (screen_size_) return screen_size_();
    auto r = rt_.device().display_resolution();
    return {static_cast<float>(r.width), static_cast<float>(r.height)};
}

// The canvas of an object, found by its exact type: this runs for many objects every frame,
// where a cast per component would cost more than the rest of the frame loop. Nothing derives
// from Canvas.
static const Canvas* canvas_of(const Object& o) {
    for (auto& c : o.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(Canvas) && !component.destroyed())
            return static_cast<const Canvas*>(&component);
    }
    return nullptr;
}

// The outermost canvas at or above `o`: it fills the screen, whether or not it is a root (a
// screen's own canvas may sit under a stage object that is not UI).
static const Object* screen_canvas_of(const Object& o) {
    const Object* found = nullptr;
    for (const Object* a = &o; a; a = a->parent())
        if (canvas_of(*a)) found = a;
    return found;
}

std::optional<ScreenRect> Ui::rect_of(const Object& o) const {
    const Object* screen = screen_canvas_of(o);
    if (!screen) return std::nullopt;
    if (screen == &o) {
        glm::vec2 s = screen_size();
        return ScreenRect{0, 0, s.x, s.y};
    }
    auto parent = rect_of(*o.parent());
    if (!parent) return std::nullopt;
    const UiRect* r = o.get_component<UiRect>();
    if (!r) return parent;
    const Canvas* canvas = canvas_of(*screen);
    float scale = canvas && canvas->reference_resolution.y > 0
                      ? screen_size().y / canvas->reference_resolution.y
                      : 1.0f;
    float x0 = parent->x + parent->w * r->anchor_min.x + r->offset_min.x * scale;
    float y0 = parent->y + parent->h * r->anchor_min.y + r->offset_min.y * scale;
    float x1 = parent->x + parent->w * r->anchor_max.x + r->offset_max.x * scale;
    float y1 = parent->y + parent->h * r->anchor_max.y + r->offset_max.y * scale;
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<Object*> Ui::screen_canvases() const {
    std::vector<std::pair<int, Object*>> canvases;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        if (const Canvas* c = canvas_of(o)) {
            canvases.emplace_back(c->sort_order, &o);
            return;  // a canvas inside it is part of it
        }
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    for (Object* root : rt_.world().roots()) walk(*root);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Object*> out;
    for (auto& [order, o] : canvases) out.push_back(o);
    return out;
}

Object* Ui::hit(glm::vec2 point) const {
    // Canvases by sort order (stable: hierarchy order for ties); inside one, later is on top.
    Object* top = nullptr;
    std::function<void(Object&, const ScreenRect&)> walk = [&](Object& o,
                                                               const ScreenRect& parent) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        ScreenRect rect = rect_of(o).value_or(parent);
        if (rect.contains(point)) {
            const Image* img = o.get_component<Image>();
            bool target = (img && img->enabled() && img->raycast_target) ||
                          o.get_component<Button>() || o.get_component<Slider>();
            if (target) top = &o;
        }
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i), rect);
    };
    glm::vec2 s = screen_size();
    for (Object* canvas : screen_canvases()) walk(*canvas, ScreenRect{0, 0, s.x, s.y});
    return top;
}

static void drag_slider(Slider& slider, const ScreenRect& rect, glm::vec2 p) {
    if (rect.w <= 0) return;
    float t = std::clamp((p.x - rect.x) / rect.w, 0.0f, 1.0f);
    slider.set_value(slider.min_value + t * (slider.max_value - slider.min_value));
}

bool Ui::reachable(Button& b) const {
    if (!b.interactable || !b.is_active_and_enabled()) return false;
    auto rect = rect_of(b.object());
    if (!rect) return false;
    Object* top = hit({rect->x + rect->w / 2, rect->y + rect->h / 2});
    for (Object* o = top; o; o = o->parent())
        if (Button* owner = o->get_component<Button>()) return owner == &b;
    return false;
}

std::vector<Button*> Ui::reachable_buttons() const {
    std::vector<Button*> out;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        if (Button* b = o.get_component<Button>(); b && reachable(*b)) out.push_back(b);
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    for (Object* canvas : screen_canvases()) walk(*canvas);
    return out;
}

void Ui::dispatch_keys() {
    Input& in = rt_.input();
    if (!in.key_down(Key::Tab) && !in.key_down(Key::Return)) return;
    Button* current = focused_.get();
    if (current && !reachable(*current)) current = nullptr;
    if (in.key_down(Key::Return) && current) {
        current->press();
        return;
    }
    auto buttons = reachable_buttons();
    if (buttons.empty()) {
        focused_ = {};
        return;
    }
    auto it = std::find(buttons.begin(), buttons.end(), current);
    Button* next = (it == buttons.end() || it + 1 == buttons.end()) ? buttons.front() : *(it + 1);
    focused_ = next->ref<Button>();
}

void Ui::dispatch_pointer() {
    Input& in = rt_.input();
    dispatch_keys();
    glm::vec2 p = in.pointer_position();
    Object* over = hit(p);
    in.set_pointer_over_widget(over != nullptr);
    if (in.pointer_down() && over) {
        pressed_ = {};
        dragging_ = {};
        for (Object* o = over; o; o = o->parent()) {
            if (auto* s = o->get_component<Slider>()) {
                if (s->interactable && s->is_active_and_enabled()) dragging_ = s->ref<Slider>();
                break;
            }
            if (auto* b = o->get_component<Button>()) {
                if (b->interactable && b->is_active_and_enabled()) pressed_ = b->ref<Button>();
                break;
            }
        }
    }
    if (Slider* s = dragging_.get();
        s && (in.pointer_held() || in.pointer_down() || in.pointer_up()))
        if (auto rect = rect_of(s->object())) drag_slider(*s, *rect, p);
    if (in.pointer_up()) {
        Button* b = pressed_.get();
        pressed_ = {};
        dragging_ = {};
        if (b && b->interactable && b->is_active_and_enabled() && over) {
            for (Object* o = over; o; o = o->parent())
                if (o->get_component<Button>() == b) {
                    b->press();
                    break;
                }
        }
    }
}

}  // namespace engine
