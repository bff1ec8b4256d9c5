#include <gtest/gtest.h>

#include "afxpath.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name, m_old.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

std::string TempDir() {
    char tmpl[] = "/tmp/afxpathXXXXXX";
    return mkdtemp(tmpl);
}
}  // namespace

// The user's folders follow the XDG variables, fall back to the defaults under $HOME when a
// variable is unset or not absolute, and are made on the way.
TEST(UserFolders, FollowTheXdgVariablesAndTheirDefaults) {
    const std::string root = TempDir();
    ScopedEnv home("HOME", (root + "/home").c_str());
    ScopedEnv state("XDG_STATE_HOME", (root + "/state").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
    ScopedEnv data("XDG_DATA_HOME", nullptr);

    EXPECT_EQ(AfxGetUserFolder(AFX_USER_STATE).ToUtf8(), root + "/state/NorvaneDraw/");
    EXPECT_TRUE(fs::is_directory(root + "/state/NorvaneDraw"));
    EXPECT_EQ(AfxGetUserFolder(AFX_USER_CONFIG).ToUtf8(), root + "/home/.config/NorvaneDraw/");
    EXPECT_EQ(AfxGetUserFolder(AFX_USER_DATA, CString(L"Vistrel")).ToUtf8(), root + "/home/.local/share/Vistrel/");
    // Only looked up: nothing is made.
    EXPECT_EQ(AfxGetUserFolder(AFX_USER_DATA, CString(L"Other"), false).ToUtf8(), root + "/home/.local/share/Other/");
    EXPECT_FALSE(fs::exists(root + "/home/.local/share/Other"));

    // A file in the way: no folder, and an empty answer rather than a path that is no folder.
    { std::FILE* f = std::fopen((root + "/blocked").c_str(), "w"); std::fclose(f); }
    ScopedEnv blocked("XDG_STATE_HOME", (root + "/blocked").c_str());
    EXPECT_TRUE(AfxGetUserFolder(AFX_USER_STATE).IsEmpty());
    fs::remove_all(root);
}

// A test's program folder brings the user's folders with it.
TEST(UserFolders, FollowAProgramFolderOverride) {
    const std::string root = TempDir();
    AfxSetProgramFolderOverride(CString::FromUtf8(root));
    EXPECT_EQ(AfxGetUserFolder(AFX_USER_CONFIG).ToUtf8(), root + "/user/config/NorvaneDraw/");
    EXPECT_EQ(AfxGetUserFolder(AFX_USER_STATE).ToUtf8(), root + "/user/state/NorvaneDraw/");
    EXPECT_TRUE(fs::is_directory(root + "/user/state/NorvaneDraw"));
    AfxSetProgramFolderOverride(CString());
    fs::remove_all(root);
}
