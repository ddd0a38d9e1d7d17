// Reads with stdio rather than a stream: a folder opens as a stream and reads as empty, while
// fread reports its EISDIR through ferror.

#include "engine/file_text.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

std::optional<std::string> try_read_file(const std::filesystem::path& file, std::string& why) {
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) {
        why = errno ? std::strerror(errno) : "cannot be opened";
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 14];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, n);
    if (std::ferror(f.get())) {
        why = errno ? std::strerror(errno) : "read error";
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
