/*
 * Checks how the support and documents folders are worked out from environment variables and the
 * user-dirs.dirs file. A fake environment supplies the variables, so the real user's settings play
 * no part. The documents cases write their configuration into temporary folders and compare
 * complete paths.
 */
#include "services_test_support.hpp"

namespace tavro::services {
namespace {

using testing::fakeEnvironment;
using testing::TempFolder;

TEST(AppFolders, SupportFolderFollowsXdgDataHome) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  // The trailing slashes in "/data/" and "/home/ada/" must not be doubled in the result, and an
  // empty XDG_DATA_HOME counts as unset.
  const std::vector<Case> cases{
      {{{"HOME", "/home/ada"}}, "/home/ada/.local/share/org.example.App"},
      {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/data/"}}, "/data/org.example.App"},
      // A relative data home is invalid by the convention and ignored.
      {{{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "data"}}, "/home/ada/.local/share/org.example.App"},
      {{{"HOME", "/home/ada/"}, {"XDG_DATA_HOME", ""}}, "/home/ada/.local/share/org.example.App"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(supportFolder("org.example.App", fakeEnvironment(c.environment)), c.expected);
  }
}

TEST(AppFolders, DocumentsFolderComesFromUserDirsOrIsHome) {
  struct Case {
    const char* name;
    std::optional<std::string> userDirs;  // none: no file at all
    std::string expectedBelowHome;        // "" is the home folder itself
  };
  // "@" stands for the temporary folder, whose path is known only at run time. A bare "$HOME/"
  // yields home without the slash, and neither malformed line is accepted: one lacks the slash
  // after $HOME, the other is relative.
  const std::vector<Case> cases{
      {"no file", std::nullopt, ""},
      {"home relative", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/Dokumente"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"@/elsewhere/docs\"\n", "@/elsewhere/docs"},
      {"disabled", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
      {"no entry", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
      {"malformed", "XDG_DOCUMENTS_DIR=\"$HOMEdocs\"\nXDG_DOCUMENTS_DIR=\"relative\"\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so no configuration file is left over from the one before.
    TempFolder folder;
    std::string home = folder / "home";
    std::string config = folder / "config";
    if (c.userDirs) {
      std::string text = *c.userDirs;
      if (auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, folder.path().string());
      testing::writeFile(config + "/user-dirs.dirs", text);
    }
    // rfind with position 0 tests for a leading "@". If the folder is /tmp/t, "@/elsewhere/docs"
    // becomes /tmp/t/elsewhere/docs, while "/Dokumente" is appended to home.
    std::string expected = c.expectedBelowHome.rfind('@', 0) == 0
                               ? folder.path().string() + c.expectedBelowHome.substr(1)
                               : home + c.expectedBelowHome;
    // The configuration lies outside home/.config, so it is found only by following
    // XDG_CONFIG_HOME.
    EXPECT_EQ(documentsFolder(fakeEnvironment({{"HOME", home}, {"XDG_CONFIG_HOME", config}})), expected);
  }
}

TEST(AppFolders, UserDirsAreReadFromDotConfigWithoutXdgConfigHome) {
  TempFolder folder;
  std::string home = folder / "home";
  testing::writeFile(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(documentsFolder(fakeEnvironment({{"HOME", home}})), home + "/Papers");
}

}  // namespace
}  // namespace tavro::services
