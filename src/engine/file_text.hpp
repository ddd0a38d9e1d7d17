#pragma once
// A whole file read into memory, the one way every reader of content and scripts does it.
// Unreadable means any of: missing, not permitted, a folder, or a read that fails partway; it
// is never mistaken for an empty file. The message for it is always "<name>: cannot be read",
// where name is how the caller names the file to its user (by default its path).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes, or nothing with the system's reason in why.
std::optional<std::string> try_read_file(const std::filesystem::path& file, std::string& why);

// The file's bytes; an unreadable file throws Error("<name>: cannot be read").
template <class Error>
std::string read_file(const std::filesystem::path& file, const std::string& name) {
    std::string why;
    std::optional<std::string> text = try_read_file(file, why);
    if (!text) throw Error(name + ": cannot be read");
    return std::move(*text);
}

template <class Error>
std::string read_file(const std::filesystem::path& file) {
    return read_file<Error>(file, file.string());
}

}  // namespace engine
