#include "engine/link.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

extern char** environ;

namespace engine {

namespace {

constexpr LinkCheck accepted() {
    return {true, {}};
}
constexpr LinkCheck refused(std::string_view reason) {
    return {false, reason};
}

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes refused wherever they appear, with the reason the log names.
LinkCheck check_bytes(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return refused("control character");
        if (c == ' ') return refused("blank");
        if (c >= 0x80) return refused("non-ASCII byte");
        if (c == '"' || c == '\'' || c == '`') return refused("quote or backtick");
        if (c == '\\') return refused("backslash");
        if (std::string_view(";$()!*<>^{}|").find(ch) != std::string_view::npos)
            return refused("shell metacharacter");
    }
    return accepted();
}

bool equals_lowercase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// A DNS name or a dotted IPv4 address: labels of letters, digits and inner hyphens, one
// optional trailing dot.
bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > 254 || host == ".") return false;
    if (host.back() == '.') host.remove_suffix(1);
    size_t start = 0;
    while (start <= host.size()) {
        const size_t end = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!is_alpha(c) && !is_digit(c) && c != '-') return false;
        start = end + 1;
    }
    return true;
}

bool is_ipv6_literal(std::string_view inside) {
    if (inside.empty() || inside.find(':') == std::string_view::npos) return false;
    return std::all_of(inside.begin(), inside.end(),
                       [](char c) { return is_hex(c) || c == ':' || c == '.'; });
}

bool is_port(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

LinkCheck check_authority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return refused("user name before the host");
    std::string_view host = authority;
    std::string_view port;
    bool has_port = false;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || !is_ipv6_literal(authority.substr(1, close - 1)))
            return refused("bad IPv6 address");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return refused("bad host name");
            has_port = true;
            port = after.substr(1);
        }
    } else {
        const size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            has_port = true;
            port = authority.substr(colon + 1);
            host = authority.substr(0, colon);
        }
        if (host.empty()) return refused("no host");
        if (!is_host_name(host)) return refused("bad host name");
    }
    if (has_port && !is_port(port)) return refused("bad port");
    return accepted();
}

// Path, query and fragment: unreserved characters, percent escapes and the few delimiters
// that links use; '&' only where it separates parameters.
LinkCheck check_rest(std::string_view rest) {
    enum class Part { path, query, fragment } part = Part::path;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (is_alpha(c) || is_digit(c) ||
            std::string_view("-._~/:@+,=").find(c) != std::string_view::npos)
            continue;
        if (c == '%') {
            if (i + 2 >= rest.size() || !is_hex(rest[i + 1]) || !is_hex(rest[i + 2]))
                return refused("bad percent escape");
            i += 2;
        } else if (c == '?') {
            if (part == Part::path) part = Part::query;
        } else if (c == '#') {
            if (part == Part::fragment) return refused("second '#'");
            part = Part::fragment;
        } else if (c == '&') {
            if (part == Part::path) return refused("'&' outside the query");
        } else if (c == '[' || c == ']') {
            return refused("bracket outside the host");
        } else {
            return refused("character a link must escape");
        }
    }
    return accepted();
}

// Openers started and not yet reaped. Process-wide like the processes themselves.
std::mutex openers_mutex;
std::vector<pid_t> openers;

// Needs openers_mutex held. Waits only for our own children, never for any child (-1), so
// that another part of the program that starts processes keeps its exit statuses.
void reap_finished_openers() {
    std::erase_if(openers, [](pid_t pid) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, WNOHANG);
        } while (r == -1 && errno == EINTR);
        // ECHILD: already reaped, e.g. because the program ignores SIGCHLD.
        return r == pid || (r == -1 && errno == ECHILD);
    });
}

std::string spawn_error_line(int error) {
    return "Link not opened: xdg-open could not be started (" +
           std::generic_category().message(error) + ")";
}

}  // namespace

LinkCheck check_link(std::string_view url) {
    if (url.empty()) return refused("empty link");
    if (url.size() > kMaxLinkLength) return refused("longer than 2048 bytes");
    if (url.front() == '-') return refused("starts with '-'");
    if (LinkCheck bytes = check_bytes(url); !bytes) return bytes;

    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return refused("not an http or https link");
    const std::string_view scheme = url.substr(0, colon);
    if (!equals_lowercase(scheme, "http") && !equals_lowercase(scheme, "https"))
        return refused("not an http or https link");
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return refused("no host");
    rest.remove_prefix(2);

    const size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
    if (LinkCheck authority = check_authority(rest.substr(0, authority_end)); !authority)
        return authority;
    return check_rest(rest.substr(authority_end));
}

std::string refused_link_line(std::string_view url, const LinkCheck& check) {
    constexpr size_t kShown = 200;
    std::string line = "Link refused (";
    line += check.reason;
    line += "): ";
    for (char ch : url.substr(0, kShown)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            line += hex;
        } else {
            line += ch;
        }
    }
    if (url.size() > kShown) line += "...";
    return line;
}

// How xdg-open's process is reaped: it is our child, so it must be waited for once it exits
// or it stays a zombie. Waiting at once would stall the frame for as long as xdg-open (which
// may run the browser itself) lives; a SIGCHLD handler would take the signal from the rest of
// the program; a double fork through `setsid -f` would still need a short blocking wait and a
// util-linux with -f. So each opener's pid is kept, and every later call (and
// link_openers_running) collects those that have exited with waitpid(pid, WNOHANG). At most
// the openers of links opened since the last call linger as zombies, and none outlives us.
bool open_link_with_xdg_open(std::string_view url, const LinkLog& log) {
    const LinkCheck check = check_link(url);
    if (!check) {
        if (log) log(refused_link_line(url, check));
        return false;
    }

    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The browser must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Its own process group, so that a Ctrl-C meant for the game leaves the browser alone; no
    // blocked signals, and default handling of the ones the game may ignore.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::lock_guard lock(openers_mutex);
    reap_finished_openers();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (log) log(spawn_error_line(error));
        return false;
    }
    openers.push_back(pid);
    return true;
}

int link_openers_running() {
    std::lock_guard lock(openers_mutex);
    reap_finished_openers();
    return static_cast<int>(openers.size());
}

}  // namespace engine
