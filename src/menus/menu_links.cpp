/*
 * Loads the menu's fixed links from JSON and checks their form. Reading and parsing report failure
 * as MenuLinksError, which running_game_links turns into a log line and empty links, so a
 * component can call it without handling errors.
 */
#include "menus/menu_links.hpp"

#include <nlohmann/json.hpp>

#include "engine/file_text.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace curbside {

namespace {

std::string address(const nlohmann::json& doc, const char* key, const std::string& file_label) {
    auto it = doc.find(key);
    if (it == doc.end()) throw MenuLinksError(file_label + ": missing \"" + key + "\"");
    if (!it->is_string()) throw MenuLinksError(file_label + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

}  // namespace

MenuLinks parse_menu_links(std::string_view text, const std::string& file_label) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Rethrown as MenuLinksError because running_game_links catches no other type.
        throw MenuLinksError(file_label + ": " + e.what());
    }
    // Without this check an array would be reported as missing a key, since find on a non-object
    // finds nothing.
    if (!doc.is_object()) throw MenuLinksError(file_label + ": expected an object");
    MenuLinks links;
    links.privacyPolicy = address(doc, "privacyPolicy", file_label);
    links.storePage = address(doc, "storePage", file_label);
    links.developerPage = address(doc, "developerPage", file_label);
    links.promotedGame = address(doc, "promotedGame", file_label);
    return links;
}

MenuLinks read_menu_links(const std::filesystem::path& file) {
    return parse_menu_links(engine::read_file<MenuLinksError>(file), file.string());
}

MenuLinks running_game_links(std::string_view reader) {
    try {
        return read_menu_links(engine::runtime().content_dir() / "links.json");
    } catch (const MenuLinksError& e) {
        engine::log(std::string(reader) + ": no fixed links: " + e.what());
        // All or nothing: one missing address leaves all four empty, even if the other three were
        // read.
        return {};
    }
}

}  // namespace curbside
