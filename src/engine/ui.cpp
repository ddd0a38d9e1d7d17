#include "engine/ui.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/device.hpp"
#include "engine/runtime.hpp"
#include "engine/tree_walk.hpp"
#include "engine/ui_layout.hpp"

namespace engine {

Ui::Ui(Runtime& rt) : rt_(rt) {}

// A screen_size_ callback, when set, wins over the device's display resolution.
glm::vec2 Ui::screen_size() const {
    if (screen_size_) return screen_size_();
    auto r = rt_.device().display_resolution();
    return {static_cast<float>(r.width), static_cast<float>(r.height)};
}

std::vector<ScreenRect> Ui::obstacles() const {
    return obstacles_ ? obstacles_() : std::vector<ScreenRect>{};
}

// One entry per exact reference resolution, made on first request. The scale comes from the size
// of the safe area, not of the whole screen. A stored entry answers without reading the screen or
// the obstacles again.
const Ui::Layout& Ui::layout(glm::vec2 reference) const {
    for (const Layout& l : layouts_)
        if (l.reference == reference) return l;
    glm::vec2 s = screen_size();
    ScreenRect area = engine::safe_area({0, 0, s.x, s.y}, obstacles(), reference);
    layouts_.push_back({reference, area, canvas_scale({area.w, area.h}, reference)});
    return layouts_.back();
}

ScreenRect Ui::safe_area(glm::vec2 reference) const {
    return layout(reference).area;
}

// The canvas of an object, found by its exact type: this runs for many objects every frame,
// where a cast per component would cost more than the rest of the frame loop. Nothing derives
// from Canvas.
static const Canvas* canvas_of(const Object& o) {
    for (auto& c : o.components()) {
        const Component& component = *c;
        // enabled() is not asked here, unlike in dialog_of: a disabled canvas still lays out what
        // is below it.
        if (typeid(component) == typeid(Canvas) && !component.destroyed())
            return static_cast<const Canvas*>(&component);
    }
    return nullptr;
}

// The same for a dialog; nothing derives from Dialog either.
static const Dialog* dialog_of(const Object& o) {
    for (auto& c : o.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(Dialog) && !component.destroyed() && component.enabled())
            return static_cast<const Dialog*>(&component);
    }
    return nullptr;
}

// The outermost canvas at or above `o`: it fills the screen, whether or not it is a root (a
// screen's own canvas may sit under a stage object that is not UI).
static const Object* screen_canvas_of(const Object& o) {
    const Object* found = nullptr;
    // The loop runs on to the root and overwrites `found`, so the last canvas met, the outermost,
    // wins.
    for (const Object* a = &o; a; a = a->parent())
        if (canvas_of(*a)) found = a;
    return found;
}

float Ui::scale_of(const Object& o) const {
    const Object* screen = screen_canvas_of(o);
    if (!screen) return 1;
    return layout(canvas_of(*screen)->reference_resolution).scale;
}

// Recursive: each rectangle is placed in its parent's, with anchors as fractions of the parent and
// offsets scaled. With parent x 100, w 400 and scale 2, anchors 0.5 and 1 with offsets 10 and -10
// give x0 = 100 + 200 + 20 = 320, x1 = 100 + 400 - 20 = 480, so w = 160. Empty when no canvas is
// above.
std::optional<ScreenRect> Ui::rect_of(const Object& o) const {
    const Object* screen = screen_canvas_of(o);
    if (!screen) return std::nullopt;
    const Layout& l = layout(canvas_of(*screen)->reference_resolution);
    // The screen canvas takes the whole safe area; a UiRect of its own is not read. Past this line
    // `o` lies below that canvas, so it has a parent, and the recursion finds the same stored
    // layout: no entry is added while `l` is in use.
    if (screen == &o) return l.area;
    auto parent = rect_of(*o.parent());
    if (!parent) return std::nullopt;
    const UiRect* r = o.get_component<UiRect>();
    if (!r) return parent;
    const float scale = l.scale;
    float x0 = parent->x + parent->w * r->anchor_min.x + r->offset_min.x * scale;
    float y0 = parent->y + parent->h * r->anchor_min.y + r->offset_min.y * scale;
    float x1 = parent->x + parent->w * r->anchor_max.x + r->offset_max.x * scale;
    float y1 = parent->y + parent->h * r->anchor_max.y + r->offset_max.y * scale;
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<Object*> Ui::screen_canvases() const {
    std::vector<std::pair<int, Object*>> canvases;
    auto visit = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        if (const Canvas* c = canvas_of(o)) {
            canvases.emplace_back(c->sort_order, &o);
            return Walk::Skip;  // a canvas inside it is part of it
        }
        return Walk::Into;
    };
    for (Object* root : rt_.world().roots()) walk_tree(*root, visit);
    // Only the sort order is compared, so canvases with equal orders stay in walk order, which hit
    // relies on for what is on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Object*> out;
    for (auto& [order, o] : canvases) out.push_back(o);
    return out;
}

Object* Ui::shown_dialog() const {
    Object* top = nullptr;
    int top_priority = 0;
    auto visit = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        if (const Dialog* d = dialog_of(o)) {
            // With >= the later of two equal priorities wins: 1, 3, 3 shows the second 3. The !top
            // test lets a first dialog with a negative priority in.
            if (!top || d->priority >= top_priority) {
                top = &o;
                top_priority = d->priority;
            }
            return Walk::Skip;  // a dialog inside a dialog is part of it
        }
        return Walk::Into;
    };
    for (Object* canvas : screen_canvases()) walk_tree(*canvas, visit);
    return top;
}

// True for an active dialog that shown_dialog passes over, also when it shows none at all.
bool Ui::waiting_dialog(const Object& o) const {
    if (!dialog_of(o) || !o.active_in_hierarchy()) return false;
    return shown_dialog() != &o;
}

Object* Ui::hit(glm::vec2 point) const {
    // Canvases by sort order (stable: hierarchy order for ties); inside one, later is on top.
    Object* top = nullptr;
    // The state handed down is the parent's rectangle: an object without one of its own
    // takes it.
    auto visit = [&](Object& o, ScreenRect& rect) {
        // An inactive or dying object hides its whole subtree. One that merely misses the point
        // does not: its children may stick out of it and are still tested.
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        rect = rect_of(o).value_or(rect);
        if (rect.contains(point)) {
            const Image* img = o.get_component<Image>();
            // A Button or Slider is a target whatever its interactable or enabled state: it still
            // covers what lies under it, and the callers decide whether it reacts.
            bool target = (img && img->enabled() && img->raycast_target) ||
                          o.get_component<Button>() || o.get_component<Slider>();
            if (target) top = &o;
        }
        return Walk::Into;
    };
    glm::vec2 s = screen_size();
    if (Object* dialog = shown_dialog()) {
        // Only the dialog takes the pointer; the dimmed screen around it swallows it.
        ScreenRect parent = dialog->parent() ? rect_of(*dialog->parent()).value_or(ScreenRect{})
                                             : ScreenRect{0, 0, s.x, s.y};
        walk_tree(*dialog, parent, visit);
        return top ? top : dialog;
    }
    for (Object* canvas : screen_canvases()) walk_tree(*canvas, ScreenRect{0, 0, s.x, s.y}, visit);
    return top;
}

// Only x counts, and a pointer beyond the ends is clamped. With x 100 and w 200, p.x = 150 gives t
// = 0.25, so a range of 0 to 10 is set to 2.5. No width means no division.
static void drag_slider(Slider& slider, const ScreenRect& rect, glm::vec2 p) {
    if (rect.w <= 0) return;
    float t = std::clamp((p.x - rect.x) / rect.w, 0.0f, 1.0f);
    slider.set_value(slider.min_value + t * (slider.max_value - slider.min_value));
}

bool Ui::reachable(Button& b) const {
    return b.interactable && in_sight(b);
}

bool Ui::in_sight(Button& b) const {
    if (!b.is_active_and_enabled()) return false;
    auto rect = rect_of(b.object());
    if (!rect) return false;
    Object* top = hit(centre_of(*rect));
    for (Object* o = top; o; o = o->parent())
        if (Button* owner = o->get_component<Button>()) return owner == &b;
    return false;
}

std::vector<Button*> Ui::reachable_buttons() const {
    std::vector<Button*> out;
    for (Button* b : buttons_in_sight())
        if (b->interactable) out.push_back(b);
    return out;
}

std::vector<Button*> Ui::buttons_in_sight() const {
    std::vector<Button*> out;
    auto visit = [&](Object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return Walk::Skip;
        if (Button* b = o.get_component<Button>(); b && in_sight(*b)) out.push_back(b);
        return Walk::Into;
    };
    if (Object* dialog = shown_dialog()) {
        walk_tree(*dialog, visit);
        return out;
    }
    for (Object* canvas : screen_canvases()) walk_tree(*canvas, visit);
    return out;
}

static bool inside(const Object& o, const Object& ancestor) {
    for (const Object* a = &o; a; a = a->parent())
        if (a == &ancestor) return true;
    return false;
}

// Follows the dialog's path one name at a time ("a/b" looks for a, then b from there). When it is
// empty, broken or leads to no reachable button, the first reachable one is taken. That list
// follows shown_dialog, so pass the dialog being shown.
Button* Ui::main_button(Object& dialog) const {
    const Dialog* d = dialog_of(dialog);
    Object* o = &dialog;
    std::string_view path = d ? std::string_view(d->main_button) : std::string_view();
    while (o && !path.empty()) {
        size_t slash = path.find('/');
        o = o->find_child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    Button* b = o && o != &dialog ? o->get_component<Button>() : nullptr;
    if (b && reachable(*b)) return b;
    auto buttons = reachable_buttons();
    return buttons.empty() ? nullptr : buttons.front();
}

Button* Ui::focused() const {
    Button* current = focused_.get();
    Object* dialog = shown_dialog();
    // A focused button that went away (its screen closed) leaves no ring behind.
    if (!dialog) return current && reachable(*current) ? current : nullptr;
    // Inside a dialog the arrows may rest on a button that cannot be pressed now.
    if (current && inside(current->object(), *dialog) && in_sight(*current)) return current;
    return main_button(*dialog);
}

// The nearest button from `from` in direction `dir`: distance along it, with the distance
// across it counting double, so that the neighbour in line wins over a nearer one aside.
static Button* neighbour(const Ui& ui, Button& from, glm::vec2 dir,
                         const std::vector<Button*>& buttons) {
    auto here = ui.rect_of(from.object());
    if (!here) return nullptr;
    const glm::vec2 c = centre_of(*here);
    Button* best = nullptr;
    float best_score = 0;
    for (Button* b : buttons) {
        if (b == &from) continue;
        auto r = ui.rect_of(b->object());
        if (!r) continue;
        glm::vec2 d = centre_of(*r) - c;
        float along = d.x * dir.x + d.y * dir.y;
        // Leaves out buttons beside or behind. `dir` has length 1, so one 100 ahead in line scores
        // 100 and beats one 60 ahead and 30 aside, at 60 + 2 * 30 = 120.
        if (along <= 0.5f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * across;
        if (!best || score < best_score) {
            best = b;
            best_score = score;
        }
    }
    return best;
}

void Ui::dispatch_keys() {
    Input& in = rt_.input();
    const bool tab = in.key_down(Key::Tab), ret = in.key_down(Key::Return);
    const bool left = in.key_down(Key::Left), right = in.key_down(Key::Right);
    const bool up = in.key_down(Key::Up), down = in.key_down(Key::Down);
    if (!tab && !ret && !left && !right && !up && !down) return;
    Object* dialog = shown_dialog();
    // Outside a dialog the arrows belong to the game (they steer).
    if (!tab && !ret && !dialog) return;
    Button* current = focused();
    if (ret && current) {
        focused_ = current->ref<Button>();
        // One the arrows rest on that cannot be pressed now (a reward not due yet): nothing.
        if (current->interactable) current->press();
        return;
    }
    // In drawing order: every button in sight, the arrows' candidates inside a dialog, and
    // those of them a press could reach, Tab's.
    const auto sighted = buttons_in_sight();
    const auto buttons = reachable_buttons();
    if (sighted.empty() || (tab && buttons.empty())) {
        focused_ = {};
        return;
    }
    Button* next = nullptr;
    auto at = std::find(sighted.begin(), sighted.end(), current);
    // Tab's next or previous pressable button from the current one, round the end.
    auto step = [&](bool back) -> Button* {
        if (at == sighted.end()) return back ? buttons.back() : buttons.front();
        const auto n = static_cast<std::ptrdiff_t>(sighted.size());
        std::ptrdiff_t i = at - sighted.begin();
        for (std::ptrdiff_t k = 1; k <= n; ++k) {
            Button* b = sighted[static_cast<size_t>(((i + (back ? -k : k)) % n + n) % n)];
            if (b->interactable) return b;
        }
        return current;
    };
    if (!tab && !ret) {
        if (!current) {
            next = buttons.empty() ? sighted.front() : buttons.front();
        } else {
            glm::vec2 dir = left    ? glm::vec2{-1, 0}
                            : right ? glm::vec2{1, 0}
                            : up    ? glm::vec2{0, 1}
                                    : glm::vec2{0, -1};
            next = neighbour(*this, *current, dir, sighted);
            if (!next) next = current;
        }
    } else if (tab && in.key_down_shifted(Key::Tab)) {
        next = step(true);
    } else if (tab && current) {
        next = step(false);
    } else if (buttons.empty()) {
        next = nullptr;
    } else {
        next = dialog ? main_button(*dialog) : buttons.front();
    }
    focused_ = next ? next->ref<Button>() : ComponentRef<Button>{};
}

void Ui::dispatch_pointer() {
    Input& in = rt_.input();
    // Keys go first, so the screen, banners and revision read below already include what a key
    // press changed.
    dispatch_keys();
    glm::vec2 p = in.pointer_position();
    // The hit test walks the whole UI: run it only when the pointer moved, pressed or released,
    // or the screen, the banners or the object trees changed.
    const bool pressed = in.pointer_down() || in.pointer_up();
    const glm::vec2 screen = screen_size();
    const uint64_t revision = rt_.world().revision();
    std::vector<ScreenRect> banners = obstacles();
    const bool same_banners =
        std::equal(banners.begin(), banners.end(), hover_obstacles_.begin(), hover_obstacles_.end(),
                   [](const ScreenRect& a, const ScreenRect& b) {
                       return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                   });
    // Set only when the hit test runs, which a press or release forces. Between runs just the yes
    // or no in over_widget_ is kept, not a pointer into the trees.
    Object* over = nullptr;
    if (pressed || !hover_known_ || p != hover_point_ || screen != hover_screen_ || !same_banners ||
        revision != hover_revision_) {
        over = hit(p);
        hover_known_ = true;
        hover_point_ = p;
        hover_screen_ = screen;
        hover_obstacles_ = std::move(banners);
        hover_revision_ = revision;
        over_widget_ = over != nullptr;
    }
    in.set_pointer_over_widget(over_widget_);
    if (in.pointer_down() && over) {
        pressed_ = {};
        dragging_ = {};
        // The nearest Slider or Button upwards decides and ends the climb even when it cannot
        // react, so a disabled button does not pass the press to one around it.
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
    // Counts the press and the release too: the slider jumps to the pointer at once and takes its
    // last position before dragging_ is cleared below.
    if (Slider* s = dragging_.get();
        s && (in.pointer_held() || in.pointer_down() || in.pointer_up()))
        if (auto rect = rect_of(s->object())) drag_slider(*s, *rect, p);
    if (in.pointer_up()) {
        Button* b = pressed_.get();
        pressed_ = {};
        dragging_ = {};
        // A click needs the release to end on the button that took the press, or on something
        // inside it; released elsewhere, it is dropped. pressed_ is already cleared when press()
        // runs.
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
