#pragma once
// Values as a scenario reads and writes them: numbers in their shortest form, bools as
// true/false, enums by name, objects and components by path (or "none"), vectors and colours
// as comma-separated numbers, lists joined with commas.

#include <functional>
#include <optional>
#include <string>

#include "engine/value.hpp"

namespace scenario {

std::string value_text(const engine::Value& v, const engine::TypeDesc& type);

// Parses text for a field or argument of `type`. References go through `resolve` (an object
// or none); answers nullopt with `error` set when the text does not fit.
std::optional<engine::Value> value_from_text(
    const std::string& text, const engine::TypeDesc& type,
    const std::function<std::optional<engine::Value>(const std::string&)>& resolve,
    std::string& error);

}  // namespace scenario
