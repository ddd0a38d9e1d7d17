/*
 * Routes a run's messages to the log file, to stderr and into the player's notice. Game lines
 * enter through write_log, which filters them by level, and go on to keep_line, where a failing
 * file becomes a notice. Store lines take the same path through the callback from store_log, which
 * also reads their wording for signs that progress is being lost.
 */
#include "app/headless/player_files.hpp"

#include <algorithm>
#include <iostream>

#include "app/headless/data_folder.hpp"
#include "build_places.hpp"
#include "engine/store_sqlite.hpp"

namespace app {

void SaveNotice::add(std::string_view kind, const std::string& reason) {
    if (std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end()) return;
    kinds_.emplace_back(kind);
    std::cerr << "curbside: " << reason << "\n";
    if (!text_.empty()) text_ += "\n";
    text_ += reason;
}

// Holds a reference to the options, not a copy, so the caller's object must outlive this one.
PlayerFiles::PlayerFiles(const GameOptions& options) : options_(options), log_(options.log_dir) {
    if (!options.progress_problem.empty())
        notice_.add("progress", "Progress cannot be saved: " + options.progress_problem);
    if (!options.log_problem.empty())
        notice_.add("log", "The log cannot be kept: " + options.log_problem);
}

void PlayerFiles::start_log(std::string_view video, std::string_view audio) {
    log_started_ = true;
    const std::string data = options_.data_dir ? options_.data_dir->string() : "none (in memory)";
    // The first line whatever the level: which game, where, with what.
    keep_line(session_header(CURBSIDE_VERSION, data, video, audio));
    for (const std::string& line : options_.log_lines) write_log(line);
}

void PlayerFiles::write_log(std::string_view line) {
    if (keeps(options_.log_level, level_of(line))) keep_line(line);
}

void PlayerFiles::keep_line(std::string_view line) {
    log_.write(line);
    if (options_.log_to_terminal) std::cerr << "curbside: " << line << "\n";
    // The problem stays set once the file has failed, so this runs again for each later line;
    // add() drops the repeats.
    if (!log_.problem().empty()) notice_.add("log", "The log cannot be kept: " + log_.problem());
}

engine::StoreLog PlayerFiles::store_log() {
    // Captures this, so the PlayerFiles must outlive any use of the callback.
    return [this](std::string_view line) {
        write_log(line);
        const bool in_memory = line.find("kept in memory only") != std::string_view::npos;
        // A read that failed is a line for the log; the progress is still kept.
        const bool write_failed =
            line.starts_with("Store: could not") && !line.starts_with("Store: could not read");
        // Drops the seven characters of "Store: ", so that the reason reads on after "Progress
        // cannot be saved: ".
        std::string_view why = line;
        if (why.starts_with("Store: ")) why.remove_prefix(7);
        if (in_memory || write_failed)
            notice_.add("progress", "Progress cannot be saved: " + std::string(why));
    };
}

std::shared_ptr<engine::Store> PlayerFiles::open_store() {
    if (!options_.data_dir) return engine::make_memory_store();
    return engine::open_sqlite_store(*options_.data_dir / kStoreFileName, store_log());
}

}  // namespace app
