// Every test of the editor runs with its own XDG folders: what the program writes for its user
// (settings files, logs, backups, the file to send) lands in a throw-away folder, never in the
// home folder of whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class UserFoldersEnvironment : public ::testing::Environment {
public:
    UserFoldersEnvironment()
    {
        // Set at load time, before any test or application object reads them.
        std::string pattern = (std::filesystem::temp_directory_path() / "nrv-user-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_root = pattern;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            const std::string folder = m_root + "/" + name;
            setenv(name, folder.c_str(), 1);
        }
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
    }

private:
    std::string m_root;
};

::testing::Environment* const kUserFolders = ::testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

}  // namespace
