#include "app/headless/log_level.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace app {

namespace {

// Words of a line that reports a failure, in lower case. The ad layer's own failures read
// "HandleFailedToReceiveBannerAd", "AdMob is Not Initialized yet", "no ad unit id".
constexpr std::array<std::string_view, 16> kProblemWords = {
    "fail",      "error",           "could not",   "cannot",
    "can't",     "not kept",        "memory only", "crashed",
    "not found", "not initialized", "no ad unit",  "missing",
    "no icon",   "medals off",      "damaged",     "using the default",
};

// How the ad layer's lines begin: its plugin, its AdMob and app-open managers, its banner
// requests, and the menus' call for a banner.
constexpr std::array<std::string_view, 4> kAdLayerStarts = {
    "Tuvo Plugin::",
    "TuvoPlugin::",
    "<color=red>===",
    "Banner Call Sent Now Show Ad",
};

// Lines that carry nothing for a reader of the log (the daily bonus's trace).
constexpr std::array<std::string_view, 1> kTraceLines = {"fncjdnvfm"};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

LogLevel level_of(std::string_view line) {
    const std::string text = lower(line);
    for (std::string_view word : kProblemWords)
        if (text.find(word) != std::string::npos) return LogLevel::Problem;
    for (std::string_view start : kAdLayerStarts)
        if (line.starts_with(start)) return LogLevel::Debug;
    for (std::string_view trace : kTraceLines)
        if (line == trace) return LogLevel::Debug;
    return LogLevel::Info;
}

}  // namespace app
