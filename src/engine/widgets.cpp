/*
 * Runs the bindings that widgets hold and registers the widget classes with reflection. A button
 * press or a slider change passes its list of Calls on; each Call is resolved to a live component,
 * its operation is looked up by name in that component's TypeInfo, and the operation is invoked
 * with at most one argument.
 */
#include "engine/widgets.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/reflection.hpp"

namespace engine {

void invoke_call(const Call& call) {
    Component* target = call.target.get();
    if (!target) {
        log("UI: a binding to " + call.operation + " has no live target");
        return;
    }
    const TypeInfo* t = target->type();
    const OpInfo* op = t ? t->op(call.operation) : nullptr;
    if (!op) {
        log("UI: no operation " + call.operation + " on " + type_name(*target));
        return;
    }
    std::vector<Value> args;
    // An empty argument means a call with no arguments, not with one empty value.
    if (!call.argument.empty()) args.push_back(call.argument);
    try {
        // A ValueTypeError is logged here, so the bindings after this one still run.
        op->invoke(target, args);
    } catch (const ValueTypeError& e) {
        log("UI: " + type_name(*target) + "." + call.operation + ": " + e.what());
    }
}

void invoke_calls(const std::vector<Call>& calls) {
    auto copy = calls;  // a handler may change the bindings it was called from
    for (auto& c : copy) invoke_call(c);
}

void Slider::set_value(float v) {
    // std::clamp needs its low bound not above its high one, so the two are ordered first: with
    // min_value 10 and max_value 0, a v of 12 becomes 10.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    // Compared after clamping, so pushing past the end raises nothing: at 1 in 0..1, a v of 1.5
    // becomes 1 and returns.
    if (v == value) return;
    // Stored before the bindings run, so a handler reads the new value, and one that sets the same
    // value again returns at the test above.
    value = v;
    invoke_calls(on_value_changed);
}

static const Register<Canvas> canvas_registration("Canvas", [](auto& t) {
    t.field("reference_resolution", &Canvas::reference_resolution);
    t.field("sort_order", &Canvas::sort_order);
});

static const Register<UiRect> rect_registration("UiRect", [](auto& t) {
    t.field("anchor_min", &UiRect::anchor_min);
    t.field("anchor_max", &UiRect::anchor_max);
    t.field("offset_min", &UiRect::offset_min);
    t.field("offset_max", &UiRect::offset_max);
});

static const Register<Text> text_registration("Text", [](auto& t) {
    t.field("text", &Text::text);
    t.field("color", &Text::color);
    t.field("font_size", &Text::font_size);
    t.field("alignment", &Text::alignment);
});

static const Register<Image> image_registration("Image", [](auto& t) {
    t.field("color", &Image::color);
    t.field("sprite", &Image::sprite);
    t.field("fill_amount", &Image::fill_amount);
    t.field("filled", &Image::filled);
    t.field("raycast_target", &Image::raycast_target);
});

static const Register<Button> button_registration("Button", [](auto& t) {
    t.field("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click);
    t.op("press", &Button::press);
});

static const Register<Dialog> dialog_registration("Dialog", [](auto& t) {
    t.field("priority", &Dialog::priority);
    t.field("main_button", &Dialog::main_button);
});

static const Register<Slider> slider_registration("Slider", [](auto& t) {
    t.field("value", &Slider::value);
    t.field("min_value", &Slider::min_value);
    t.field("max_value", &Slider::max_value);
    t.field("interactable", &Slider::interactable);
    t.field("on_value_changed", &Slider::on_value_changed);
    t.op("set_value", &Slider::set_value);
});

}  // namespace engine
