#pragma once
// The build table and scene loads. <content>/build.json lists the scene files by build index:
//   {"scenes": [{"name": "Splash", "file": "scenes/splash.json"}, ...]}
// A load requested during a frame happens at the end of that frame: the active scene's roots
// are destroyed (kept objects stay) and the new scene is built and made live. A scene that
// fails to load leaves the running one as it was and logs the error.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class SceneManager {
  public:
    explicit SceneManager(Runtime& rt);

    void load(int build_index);  // at the end of the frame
    void load(std::string_view name);
    // Loads at once (launch). Throws LoadError.
    void load_now(int build_index);
    void apply_pending_load();

    int index_of(std::string_view name);  // -1 when the build has no such scene
    int scene_count();
    int active_index() const { return active_index_; }
    const std::string& active_name() const { return active_name_; }
    // Errors of loads that failed during frames, most recent last.
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    void read_build_table();
    Runtime& rt_;
    bool table_read_ = false;
    std::vector<std::string> files_;
    std::vector<std::string> names_;
    std::optional<int> pending_;
    int active_index_ = -1;
    std::string active_name_;
    std::vector<std::string> errors_;
};

}  // namespace engine
