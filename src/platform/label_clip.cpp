// Reading label clips and the picture at a moment of one.
// Needs: JSON text (nlohmann/json) and the file's name for messages.
// Gives: a LabelClip or a LabelClipError "<file>: <field>: <what>"; ClipFrame at a time.
// How: parse, then check each key against what it may hold; the picture's alpha is the lesser
// of the fade-in ramp (t / fade) and the fade-out ramp ((length - t) / fade).
#include "platform/label_clip.hpp"
#include "engine/file_text.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

namespace {

using nlohmann::json;

constexpr double kLongestClip = 30;  // seconds: a splash, not a film
constexpr double kDefaultFade = 0.5;

// Checks single fields of a clip. Each getter returns a usable value or throws through fail, so
// parse_label_clip can chain them without testing for errors, and each message starts with the
// source name.
class Reader {
  public:
    explicit Reader(std::string_view source) : source_(source) {}

    [[noreturn]] void fail(std::string_view field, const std::string& what) const {
        throw LabelClipError(source_ + ": " + std::string(field) + ": " + what);
    }

    // An absent optional key gives "", but a JSON null is present and fails as a non-string. A
    // required key holding "" passes here, so the caller has to refuse it.
    std::string text(const json& clip, std::string_view key, bool required) const {
        auto it = clip.find(key);
        if (it == clip.end()) {
            if (required) fail(key, "missing");
            return "";
        }
        if (!it->is_string()) fail(key, "expected a string");
        return it->get<std::string>();
    }

    // Returning nullopt keeps an absent key apart from an explicit 0, which matters for
    // fade_seconds: 0 means no fade, absent means the default.
    std::optional<double> number(const json& clip, std::string_view key) const {
        auto it = clip.find(key);
        if (it == clip.end()) return std::nullopt;
        if (!it->is_number()) fail(key, "expected a number of seconds");
        return it->get<double>();
    }

    Color color(const json& clip, std::string_view key) const {
        auto it = clip.find(key);
        if (it == clip.end()) return Color{};
        if (!it->is_array() || it->size() < 3 || it->size() > 4)
            fail(key, "expected 3 or 4 numbers from 0 to 1");
        // Alpha starts at 1 and stays so when only three numbers are given. The size check above
        // keeps the index within these four.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& v = (*it)[i];
            // The type test must come first, because get<double> on a string would throw the JSON
            // library's own exception instead of a LabelClipError.
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
                fail(key, "expected 3 or 4 numbers from 0 to 1");
            parts[i] = v.get<float>();
        }
        return {parts[0], parts[1], parts[2], parts[3]};
    }

  private:
    std::string source_;
};

// Neither slash nor backslash passes, and a leading dot rules out "..", so the name can't lead out
// of the video folder.
bool plain_file_name(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

// Works from the whole to the parts: syntax, top-level type, unknown keys, then each value. The
// first problem throws, so a caller gets either a fully checked clip or a single error.
LabelClip parse_label_clip(std::string_view text, std::string_view source) {
    Reader r(source);
    json clip;
    try {
        clip = json::parse(text);
    } catch (const json::parse_error& e) {
        throw LabelClipError(std::string(source) + ": not JSON: " + e.what());
    }
    // Needed before the key loop: items() on an array yields its indices as keys, so [1] would be
    // reported as an unknown key "0".
    if (!clip.is_object()) throw LabelClipError(std::string(source) + ": expected an object");
    for (const auto& [key, value] : clip.items()) {
        static const char* const known[] = {"title",        "subtitle",    "seconds",
                                            "fade_seconds", "title_color", "accent_color"};
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const char* k) { return key == k; }))
            r.fail(key, "unknown key");
    }

    LabelClip out;
    out.title = r.text(clip, "title", true);
    if (out.title.empty()) r.fail("title", "must not be empty");
    out.subtitle = r.text(clip, "subtitle", false);

    auto seconds = r.number(clip, "seconds");
    if (!seconds) r.fail("seconds", "missing");
    // Zero is refused because clip_frame_at divides by the length.
    if (!(*seconds > 0 && *seconds <= kLongestClip))
        r.fail("seconds", "expected a length above 0 and at most 30");
    out.seconds = *seconds;

    auto fade = r.number(clip, "fade_seconds");
    // With a fade of at most half the length, the fade-in ends before the fade-out begins, so the
    // clip reaches full alpha at least at its midpoint.
    if (fade && !(*fade >= 0 && *fade <= out.seconds / 2))
        r.fail("fade_seconds", "expected 0 to half of seconds");
    // A 3 s clip without the key fades for 0.5 s, a 0.6 s clip for 0.3 s.
    out.fade_seconds = fade ? *fade : std::min(kDefaultFade, out.seconds / 2);

    out.title_color = r.color(clip, "title_color");
    out.accent_color = r.color(clip, "accent_color");
    return out;
}

std::filesystem::path label_clip_path(const std::filesystem::path& content_dir,
                                      std::string_view video_file) {
    if (!plain_file_name(video_file))
        throw LabelClipError("not a plain video file name: \"" + std::string(video_file) + "\"");
    // Only the last extension is dropped: "a.b.mp4" leads to "a.b.json".
    const std::string stem = std::filesystem::path(video_file).stem().string();
    return content_dir / "video" / (stem + ".json");
}

LabelClip load_label_clip(const std::filesystem::path& content_dir, std::string_view video_file) {
    const std::filesystem::path file = label_clip_path(content_dir, video_file);
    return parse_label_clip(engine::read_file<LabelClipError>(file), file.string());
}

ClipFrame clip_frame_at(const LabelClip& clip, double at) {
    // Times before the start or past the end show the first or last moment, which also keeps
    // accent_fill within 0 to 1.
    const double t = std::clamp(at, 0.0, clip.seconds);
    double alpha = 1;
    // For 3 s with a 0.5 s fade, t = 0.25 and t = 2.75 both give alpha 0.5, while t = 1.5 gives 3,
    // clamped to 1. With no fade the division is skipped and alpha is 1 even at both ends.
    if (clip.fade_seconds > 0)
        alpha = std::clamp(std::min(t, clip.seconds - t) / clip.fade_seconds, 0.0, 1.0);
    auto faded = [alpha](Color c) {
        // Scales the colour's own alpha instead of replacing it: 0.8 halfway through a fade
        // becomes 0.4.
        c.a = static_cast<float>(c.a * alpha);
        return c;
    };
    ClipFrame frame;
    frame.title = clip.title;
    frame.subtitle = clip.subtitle;
    frame.title_color = faded(clip.title_color);
    frame.accent_color = faded(clip.accent_color);
    frame.accent_fill = static_cast<float>(t / clip.seconds);
    return frame;
}

}  // namespace engine
