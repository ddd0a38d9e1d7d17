#pragma once
// What a run keeps for the player: the store of progress and the log file; and the warning,
// when either cannot be written, said once on the terminal and shown on screen.
// Needs: GameOptions (the folders main prepared, and the problems it met doing so).
// Gives: the session log, the store (in memory when its folder is unusable), and the notice.
// How: the store's own lines pass through store_log(); a line saying the progress is kept in
// memory only, or that a write failed, makes the notice.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_game.hpp"
#include "app/headless/session_log.hpp"
#include "engine/store.hpp"

namespace app {

class SaveNotice {
  public:
    // A reason the player's files are not kept; each kind of trouble ("progress", "log") is
    // said once, on stderr, the first time it comes.
    void add(std::string_view kind, const std::string& reason);
    // Every reason so far, one per line; empty when all is well.
    const std::string& text() const { return text_; }
    // Changes each time a reason is added: the window shows the text again for a while.
    int version() const { return static_cast<int>(kinds_.size()); }

  private:
    std::vector<std::string> kinds_;
    std::string text_;
};

class PlayerFiles {
  public:
    explicit PlayerFiles(const GameOptions& options);
    PlayerFiles(const PlayerFiles&) = delete;
    PlayerFiles& operator=(const PlayerFiles&) = delete;

    // The first line of the run's log, then the lines main gathered before it.
    void start_log(std::string_view video, std::string_view audio);
    bool log_started() const { return log_started_; }
    // The log file of this run; none when no log is kept.
    const std::optional<std::filesystem::path>& log_file() const { return log_.file(); }
    // A line of the game's, kept when its level is (log_level.hpp).
    void write_log(std::string_view line);
    engine::StoreLog store_log();
    std::shared_ptr<engine::Store> open_store();
    SaveNotice& notice() { return notice_; }

  private:
    // Into the file (and on stderr with --verbose), whatever its level.
    void keep_line(std::string_view line);

    const GameOptions& options_;
    SessionLog log_;
    SaveNotice notice_;
    bool log_started_ = false;
};

}  // namespace app
