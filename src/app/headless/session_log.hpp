#pragma once
// The player's log file: one file per run, the last three runs kept (curbside.log, then
// curbside.log.1 and curbside.log.2, oldest last), each line with its UTC time.
// Needs: the state folder (data_folder.hpp), prepared; none for runs that keep no log
// (autoplay, scenarios).
// Gives: write() for the runtime's and the window's lines; problem() says why lines are not
// kept (the folder or the file cannot be written), once the file failed.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace app {

class SessionLog {
  public:
    // Rotates the older runs' files and opens a new one in `dir`; none: a log that keeps
    // nothing.
    explicit SessionLog(std::optional<std::filesystem::path> dir);

    void write(std::string_view line);
    // Why the lines are not kept, or empty.
    const std::string& problem() const { return problem_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }

  private:
    std::optional<std::filesystem::path> file_;
    std::ofstream out_;
    std::string problem_;
};

inline constexpr int kLogRunsKept = 3;
// The running game's log in its folder.
inline constexpr const char* kLogFileName = "curbside.log";

// "2026-12-24T17:05:09.123Z": the time a log line was written.
std::string log_time_now();

// The first line of a run's log.
std::string session_header(std::string_view version, const std::filesystem::path& data_dir,
                           std::string_view video, std::string_view audio);

}  // namespace app
