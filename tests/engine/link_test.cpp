#include "engine/link.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

struct Hostile {
    std::string url;
    std::string_view reason;
};

const std::vector<Hostile>& hostile_links() {
    using namespace std::string_literals;
    static const std::vector<Hostile> links = {
        {"", "empty link"},
        {"https://example.com/$(reboot)", "shell metacharacter"},
        {"HTTPS://example.com/$(id)", "shell metacharacter"},
        {"https://example.com/`id`", "quote or backtick"},
        {"https://example.com/'; rm -rf ~; '", "quote or backtick"},
        {"https://example.com/\"onload=x", "quote or backtick"},
        {"https://example.com/\nrm -rf /", "control character"},
        {"https://example.com/\r\nX-Injected: 1", "control character"},
        {"https://example.com\n.evil.com/", "control character"},
        {"https://example.com/\t", "control character"},
        {"https://example.com/\x7f", "control character"},
        {"https://example.com/\0hidden"s, "control character"},
        {"https://example.com/a;reboot", "shell metacharacter"},
        {"https://example.com/?a=1;b=2", "shell metacharacter"},
        {"https://example.com/a|sh", "shell metacharacter"},
        {"https://example.com/<script>", "shell metacharacter"},
        {"https://example.com/>out", "shell metacharacter"},
        {"https://example.com/{a,b}", "shell metacharacter"},
        {"https://example.com/a*", "shell metacharacter"},
        {"https://example.com/!!", "shell metacharacter"},
        {"https://example.com/^x", "shell metacharacter"},
        {"https://example.com/?q=$HOME", "shell metacharacter"},
        {"https://example.com/?q=a%20b&x=${IFS}", "shell metacharacter"},
        {"javascript:alert(1)", "shell metacharacter"},
        {"data:text/html;base64,PHNjcmlwdD4=", "shell metacharacter"},
        {"https://example.com&touch/", "bad host name"},
        {"https://example.com/a&b", "'&' outside the query"},
        {"-https://example.com", "starts with '-'"},
        {"--help", "starts with '-'"},
        {"-", "starts with '-'"},
        {"file:///etc/passwd", "not an http or https link"},
        {"javascript://example.com/%0Aalert%281%29", "not an http or https link"},
        {"smb://server/share", "not an http or https link"},
        {"data:text/html,hello", "not an http or https link"},
        {"ftp://example.com/", "not an http or https link"},
        {"mailto:someone@example.com", "not an http or https link"},
        {"about:blank", "not an http or https link"},
        {"httpx://example.com/", "not an http or https link"},
        {"example.com", "not an http or https link"},
        {"//example.com/", "not an http or https link"},
        {"http:example.com", "no host"},
        {"http:/example.com", "no host"},
        {"https:///path", "no host"},
        {"https://", "no host"},
        {"https://:443/", "no host"},
        {"https://?q=1", "no host"},
        {"https://example.com/" + std::string(2100, 'a'), "longer than 2048 bytes"},
        {"https://" + std::string(2041, 'a'), "longer than 2048 bytes"},
        {"https://example.com/a b", "blank"},
        {" https://example.com", "blank"},
        {"https://exa mple.com", "blank"},
        {"https://example.com/\xc3\xa9", "non-ASCII byte"},
        {"https://example.com/a\\b", "backslash"},
        {"http://user:pass@example.com/", "user name before the host"},
        {"http://example.com@evil.com/", "user name before the host"},
        {"https://example.com:99999/", "bad port"},
        {"https://example.com:0/", "bad port"},
        {"https://example.com:80a/", "bad port"},
        {"https://example.com:/", "bad port"},
        {"https://-example.com/", "bad host name"},
        {"https://example-.com/", "bad host name"},
        {"https://example..com/", "bad host name"},
        {"https://exa_mple.com/", "bad host name"},
        {"https://exa%6dple.com/", "bad host name"},
        {"https://" + std::string(64, 'b') + ".com/", "bad host name"},
        {"https://[::1/", "bad IPv6 address"},
        {"https://[zz::1]/", "bad IPv6 address"},
        {"https://[]/", "bad IPv6 address"},
        {"https://[::1]x/", "bad host name"},
        {"https://example.com/%zz", "bad percent escape"},
        {"https://example.com/%4", "bad percent escape"},
        {"https://example.com/a#b#c", "second '#'"},
        {"https://example.com/[x]", "bracket outside the host"},
        // Look-alike hosts, terminal escapes and invisible characters a log or a dialog
        // would not show.
        {"https://ex\xd0\xb0mple.com/", "non-ASCII byte"},
        {"https://example.com/\xe2\x80\xa8", "non-ASCII byte"},
        {"https://example.com/\xef\xbb\xbf", "non-ASCII byte"},
        {"https://example.com/\x1b[2J", "control character"},
        {"HTTPS ://example.com", "blank"},
        {"https:\\\\example.com", "backslash"},
        // Other schemes a phone would hand to an app.
        {"intent://scan/#Intent;scheme=zxing;end", "shell metacharacter"},
        {"market://details?id=com.maker.game", "not an http or https link"},
        {"vbscript:msgbox", "not an http or https link"},
        {"https://example.com/#!/route", "shell metacharacter"},
        {"https://example.com/?a=1#x=~/$(id)", "shell metacharacter"},
        {"https://example.com/a&&reboot", "'&' outside the query"},
        {"https://example.com/?q=<img>", "shell metacharacter"},
        // Hosts and ports just outside what is valid.
        {"https://example.com:65536/", "bad port"},
        {"https://example.com:8080:9090/", "bad port"},
        {"https://[::1]:0/", "bad port"},
        {"http://[::1]:/", "bad port"},
        {"https://[fe80::1%25eth0]/", "bad IPv6 address"},
        {"https://%65xample.com/", "bad host name"},
        {"https://@example.com/", "user name before the host"},
        {"https://" + std::string(63, 'a') + "." + std::string(63, 'b') + "." +
             std::string(63, 'c') + "." + std::string(63, 'd') + ".com/",
         "bad host name"},
        {"https://example.com/%", "bad percent escape"},
        {"https://example.com/%0", "bad percent escape"},
    };
    return links;
}

TEST(Link, HostileAddressesAreRefusedWithTheirReason) {
    for (const Hostile& h : hostile_links()) {
        const LinkCheck check = check_link(h.url);
        EXPECT_FALSE(check) << h.url;
        EXPECT_EQ(check.reason, h.reason) << h.url;
    }
}

TEST(Link, WellFormedAddressesAreAccepted) {
    const std::string at_limit = "https://example.com/" + std::string(kMaxLinkLength - 20, 'p');
    ASSERT_EQ(at_limit.size(), kMaxLinkLength);
    for (const std::string& url : {
             std::string("https://example.com"),
             std::string("http://example.com/"),
             std::string("HTTPS://Example.COM/Path"),
             std::string("https://play.google.com/store/apps/details?id=com.maker.game&hl=en"),
             std::string("https://play.google.com/store/apps/dev?id=1234567890"),
             std::string("https://www.facebook.com/maker.games/"),
             std::string("https://twitter.com/maker_games"),
             std::string("https://www.youtube.com/channel/UC-abc_123"),
             std::string("https://example.com:8443/a/b.html#top"),
             std::string("http://127.0.0.1:8080/"),
             std::string("https://[2001:db8::1]/"),
             std::string("https://[::ffff:192.0.2.1]:443/x"),
             std::string("https://example.com./"),
             std::string("https://example.com/search?q=a%20b+c&lang=en-GB#results"),
             std::string("https://example.com/a%0a"),
             std::string("https://example.com/~user/page,1=2"),
             std::string("https://example.com/path:with@colon"),
             std::string("https://example.com?x=1"),
             std::string("https://example.com#frag&more"),
             at_limit,
         }) {
        const LinkCheck check = check_link(url);
        EXPECT_TRUE(check) << url << ": " << check.reason;
        EXPECT_TRUE(check.reason.empty()) << url;
    }
}

TEST(Link, RefusalLineStaysOnePrintableLine) {
    const std::string injected = "https://example.com/\nFAKE LOG LINE\\";
    EXPECT_EQ(refused_link_line(injected, check_link(injected)),
              "Link refused (control character): https://example.com/\\x0aFAKE LOG LINE\\x5c");
    const std::string long_link = "ftp://" + std::string(300, 'x');
    const std::string line = refused_link_line(long_link, check_link(long_link));
    EXPECT_EQ(line,
              "Link refused (not an http or https link): " + long_link.substr(0, 200) + "...");
}

// Puts a stand-in xdg-open first on PATH that appends its argument count and first argument
// to a file, so a test sees exactly what the opener received.
class XdgOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/curbside_link_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        out_ = dir_ / "calls.txt";
        const auto script = dir_ / "bin" / "xdg-open";
        std::filesystem::create_directory(dir_ / "bin");
        std::ofstream(script)
            << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"$CURBSIDE_LINK_OUT\"\n";
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
        std::filesystem::create_directory(dir_ / "empty");

        if (const char* path = std::getenv("PATH")) old_path_ = path;
        set_path(dir_ / "bin");
        setenv("CURBSIDE_LINK_OUT", out_.c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        unsetenv("CURBSIDE_LINK_OUT");
        wait_for_openers();
        std::filesystem::remove_all(dir_);
    }

    void set_path(const std::filesystem::path& first) { setenv("PATH", first.c_str(), 1); }
    LinkLog recorder() {
        return [this](std::string_view line) { log_.emplace_back(line); };
    }
    // The opener runs on its own; give it a generous while to finish and be reaped.
    bool wait_for_openers() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (link_openers_running() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::string calls() const {
        std::ifstream in(out_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::filesystem::path out_;
    std::string old_path_;
    std::vector<std::string> log_;
};

TEST_F(XdgOpenTest, AcceptedLinkArrivesAsOneUnchangedArgumentAndIsReaped) {
    const std::string url = "https://example.com/search?q=a%20b&lang=en#top";
    EXPECT_TRUE(open_link_with_xdg_open(url, recorder()));
    EXPECT_TRUE(open_link_with_xdg_open("https://example.com/2", recorder()));
    ASSERT_TRUE(wait_for_openers());
    // Both ran to completion; their order on the file is theirs to decide.
    const std::string written = calls();
    EXPECT_NE(written.find("1\n" + url + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("1\nhttps://example.com/2\n"), std::string::npos) << written;
    EXPECT_TRUE(log_.empty());
}

TEST_F(XdgOpenTest, RefusedLinksNeverReachTheProgram) {
    for (const Hostile& h : hostile_links()) {
        log_.clear();
        EXPECT_FALSE(open_link_with_xdg_open(h.url, recorder())) << h.url;
        EXPECT_THAT(log_, ElementsAre(StartsWith("Link refused ("))) << h.url;
    }
    EXPECT_EQ(link_openers_running(), 0);
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(XdgOpenTest, MissingProgramIsLoggedNotFatal) {
    set_path(dir_ / "empty");
    EXPECT_FALSE(open_link_with_xdg_open("https://example.com/", recorder()));
    EXPECT_THAT(log_, ElementsAre("Link not opened: xdg-open could not be started (No such file "
                                  "or directory)"));
    EXPECT_EQ(link_openers_running(), 0);
}

}  // namespace
}  // namespace engine
