#pragma once
// Links the game opens in the system browser (privacy page, store pages, social pages).
// Needs: an address from settings or scene content, which a tampered file could make hostile.
// Gives: check_link, the one rule for which addresses may leave the game, and a desktop opener
// that hands an accepted address to xdg-open as a single argument, never through a shell.
// How: the address is checked part by part (scheme, host, port, path, query, fragment), each
// against the characters a well-formed URL leaves unencoded there, minus the ones a shell or a
// desktop handler treats specially. xdg-open is started with posix_spawnp and not waited for;
// see link.cpp for how its process is reaped.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct LinkCheck {
    bool ok = false;
    // Why the link was refused; empty when it is accepted. Static text, valid forever.
    std::string_view reason;
    explicit operator bool() const { return ok; }
};

inline constexpr size_t kMaxLinkLength = 2048;  // bytes

// Accepts only absolute http:// or https:// links with a host name (or an IPv4 or bracketed
// IPv6 address) and an optional port, at most kMaxLinkLength bytes. Refuses control characters,
// blanks, non-ASCII bytes, quotes, backticks, backslashes, user names before the host, bad
// percent escapes, and the characters ; $ ( ) ! * < > ^ { } |, none of which our links need
// unencoded. '&' is accepted in the query and the fragment only, where it separates parameters.
LinkCheck check_link(std::string_view url);

// The log line for a refused link: "Link refused (<reason>): <link>", the link cut to 200
// bytes with control and non-ASCII bytes written as \xHH, so that it stays one plain line.
std::string refused_link_line(std::string_view url, const LinkCheck& check);

using LinkLog = std::function<void(std::string_view line)>;

// Checks the link, then starts `xdg-open URL` without waiting for it. Answers true when
// xdg-open was started (not whether a browser showed the page). Logs one line when the link is
// refused or the program cannot be started. Any thread; calls are serialised.
bool open_link_with_xdg_open(std::string_view url, const LinkLog& log);

// Reaps openers that have finished, without blocking, and answers how many started by
// open_link_with_xdg_open are still running.
int link_openers_running();

}  // namespace engine
