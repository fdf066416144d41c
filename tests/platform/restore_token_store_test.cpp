// The screen-share token: where it lives, its private modes, and replacement without a trace.
#include "platform/restore_token_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hueloupe {
namespace {

// Runs RestoreTokenStore and defaultTokenDirectory against real files and real environment
// variables. The fixture gives each test its own directory under /tmp and records XDG_STATE_HOME
// and HOME first, because a test that changes them changes them for the whole process. TearDown
// puts both back and deletes the directory. The tests cover the choice of directory, a save, load
// and forget cycle with its mode bits, and saves that must fail with a message in the error
// string.
class RestoreTokens : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/hueloupe-token-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        savedState_ = getenvOr("XDG_STATE_HOME");
        savedHome_ = getenvOr("HOME");
    }
    void TearDown() override {
        restore("XDG_STATE_HOME", savedState_);
        restore("HOME", savedHome_);
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    static std::string getenvOr(const char* name) {
        const char* v = std::getenv(name);
        // The marker keeps an unset variable apart from one set to an empty string, so restore()
        // knows when to unset.
        return v != nullptr ? v : "\x01unset";
    }
    static void restore(const char* name, const std::string& value) {
        if (value == "\x01unset") {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        // The mask drops the file type bits, so a directory compares equal to plain 0700.
        return st.st_mode & 0777u;
    }

    std::string dir_;
    std::string savedState_;
    std::string savedHome_;
};

TEST_F(RestoreTokens, DirectoryFollowsTheStateHomeRules) {
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(defaultTokenDirectory(), "/var/state/hueloupe");
    // A relative XDG_STATE_HOME counts as unset, so the result falls back to HOME.
    setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(defaultTokenDirectory(), "/home/someone/.local/state/hueloupe");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(defaultTokenDirectory(), "/home/someone/.local/state/hueloupe");
    unsetenv("HOME");
    EXPECT_EQ(defaultTokenDirectory(), "");
}

TEST_F(RestoreTokens, SavedTokenIsPrivateAndReadsBack) {
    // Neither level exists yet: save() has to create both, and both must end up 0700.
    const std::string folder = dir_ + "/state/hueloupe";
    RestoreTokenStore store(folder);
    EXPECT_EQ(store.load(), "") << "nothing stored yet";
    std::string error;
    ASSERT_TRUE(store.save("a1b2-c3d4", error)) << error;
    EXPECT_EQ(store.load(), "a1b2-c3d4");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dir_ + "/state"), 0700u);
    EXPECT_EQ(modeOf(store.path()), 0600u);

    // A new token replaces the old one and leaves no temporary file behind.
    ASSERT_TRUE(store.save("e5f6", error)) << error;
    EXPECT_EQ(store.load(), "e5f6");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1);

    store.forget();
    EXPECT_EQ(store.load(), "");
}

TEST_F(RestoreTokens, OpenExistingFolderIsMadePrivate) {
    const std::string folder = dir_ + "/open";
    std::filesystem::create_directory(folder);
    // An explicit chmod, since the mode create_directory leaves depends on the umask.
    chmod(folder.c_str(), 0755);
    std::string error;
    ASSERT_TRUE(RestoreTokenStore(folder).save("t", error)) << error;
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(RestoreTokens, UnwritableFolderGivesAReason) {
    // A plain file where a folder should be stops even root.
    const std::string blocker = dir_ + "/blocker";
    { std::ofstream(blocker) << "x"; }
    std::string error;
    EXPECT_FALSE(RestoreTokenStore(blocker + "/hueloupe").save("t", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

TEST_F(RestoreTokens, NoFolderGivesAReason) {
    std::string error;
    EXPECT_FALSE(RestoreTokenStore("").save("t", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hueloupe
