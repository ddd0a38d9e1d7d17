#pragma once
// Helpers for the runtime tests: a run of the test content (tests/engine/content), frames of a
// chosen length, and one hook log that the test components of every file write into.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace runtime_test {

// Hook calls in the order they happened, e.g. "Sleeper.awake"; "|" ends a frame.
inline std::vector<std::string>& hooks() {
    static std::vector<std::string> lines;
    return lines;
}
inline void hook(std::string line) {
    hooks().push_back(std::move(line));
}

// "a b  c" -> {"a", "b", "c"}: expected logs read like the sequence they describe.
inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline std::filesystem::path test_content() {
    return std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/engine/content";
}

inline std::unique_ptr<engine::Runtime> make_run() {
    engine::RunConfig config;
    config.content_dir = test_content();
    return std::make_unique<engine::Runtime>(std::move(config));
}

class RuntimeTest : public ::testing::Test {
  protected:
    RuntimeTest() { hooks().clear(); }
    ~RuntimeTest() override {
        rt.reset();  // while the hook log of this test is still the one being read
        hooks().clear();
    }

    engine::Runtime& run() { return *rt; }
    engine::World& world() { return rt->world(); }

    // One frame of `seconds` of real time; the hook log gets "|" after it.
    void frame(double seconds = 0.25) {
        rt->run_frame(seconds);
        hook("|");
    }
    void frames(int n, double seconds = 0.25) {
        for (int i = 0; i < n; ++i) frame(seconds);
    }

    // The hook lines of objects whose label is one of `labels` ("Label.hook"), with the frame
    // ends, so that a case reads only what it is about.
    std::vector<std::string> hooks_of(const std::set<std::string>& labels) const {
        std::vector<std::string> out;
        for (const std::string& line : hooks()) {
            std::string label = line.substr(0, line.find('.'));
            if (line == "|" || labels.count(label)) out.push_back(line);
        }
        return out;
    }

    // Log lines of the run that contain `text`.
    std::vector<std::string> log_lines_with(const std::string& text) const {
        std::vector<std::string> out;
        for (const std::string& line : rt->log().lines())
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }

    engine::Object* find(const std::string& path) const {
        engine::Object* found = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (!found && o.path() == path && !o.destroy_pending()) found = &o;
        });
        return found;
    }

    std::unique_ptr<engine::Runtime> rt = make_run();
};

}  // namespace runtime_test
