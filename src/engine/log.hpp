#pragma once
// The engine log: plain text lines, in the order the game writes them, handed to every sink.
// Sinks are the program's log file, a scenario's standard output and a test's capture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // Returns an id that remove_sink takes.
    int add_sink(Sink sink);
    void remove_sink(int id);

    void write(std::string_view line);

    // Every line written since this log was made, for queries that look back over a run.
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<std::string> lines_;
    int next_id_ = 1;
};

// The running game's log (see runtime.hpp); writes are dropped when no game runs.
void log(std::string_view line);

}  // namespace engine
