/*
 * Checks that the file readers return a file's exact bytes and report an unreadable path as a
 * failure. try_read_file answers false with a reason, while read_file throws the exception type it
 * is given. Each test works in a temporary folder that is removed afterwards.
 */
#include "engine/file_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

struct ReadFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FileText : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("curbside_file_text_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(FileText, ReadsEveryByteIncludingNulsAndAnEmptyFileAsEmpty) {
    // The length is explicit because the text holds a NUL; without it the string would end after
    // "a".
    const std::string bytes("a\0b\r\n", 5);
    std::ofstream(dir_ / "x.bin", std::ios::binary) << bytes;
    std::ofstream(dir_ / "empty.txt", std::ios::binary);
    EXPECT_EQ(engine::read_file<ReadFailed>(dir_ / "x.bin"), bytes);
    EXPECT_EQ(engine::read_file<ReadFailed>(dir_ / "empty.txt"), "");
}

TEST_F(FileText, AMissingFileOrAFolderIsUnreadableNeverEmpty) {
    for (const std::filesystem::path& file : {dir_ / "missing.json", dir_}) {
        std::string why;
        EXPECT_FALSE(engine::try_read_file(file, why)) << file;
        EXPECT_FALSE(why.empty()) << file;
        try {
            // The second argument is the name the message shows in place of the real path.
            engine::read_file<ReadFailed>(file, "content/x.json");
            ADD_FAILURE() << file << " was read";
        } catch (const ReadFailed& e) {
            EXPECT_STREQ(e.what(), "content/x.json: cannot be read");
        }
    }
}

}  // namespace
