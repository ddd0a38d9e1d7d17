#pragma once
// The menu's four fixed link addresses, a setting of the game kept in <content>/links.json:
//   {"privacyPolicy": "https://...", "storePage": "https://...",
//    "developerPage": "https://...", "promotedGame": "https://..."}
// The four social links are fields of the menu controller, set in the menu scene. Whether an
// address may leave the game is the device's check when the link is opened, not this file's.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace curbside {

struct MenuLinks {
    std::string privacyPolicy;  // the privacy-policy page
    std::string storePage;      // the game's own store page
    std::string developerPage;  // the maker's developer page on the store
    std::string promotedGame;   // the store page of another of the maker's games
};

// A links file that is missing, is not JSON, or lacks an address; the message names the file
// and the field.
struct MenuLinksError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

MenuLinks read_menu_links(const std::filesystem::path& file);
MenuLinks parse_menu_links(std::string_view text, const std::string& file_label);

// The running game's <content>/links.json, for a component that opens one of the fixed
// addresses. A file that cannot be used is logged as "<reader>: no fixed links: <why>" and
// gives empty addresses, which the device then refuses when they are opened.
MenuLinks running_game_links(std::string_view reader);

}  // namespace curbside
