// The install of GNOME Shell's extension (InstallExtension.cmake as `cmake --install` runs it),
// before Shells that stand in for the real one (a gnome-shell on PATH that says its version),
// as root and as a user: what it says, and whether it switches anything on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileIO.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace olvane {
namespace {

namespace fs = std::filesystem;

class GnomeExtensionInstallTest : public ::testing::Test {
  protected:
    // A program on PATH of the test's own; the stand-in for gsettings writes its calls to `calls_`.
    void standIn(const std::string& program, const std::string& body) {
        const auto file = bin_ / program;
        ASSERT_TRUE(platform::writeFileAtomically(file, "#!/bin/sh\n" + body + "\n", 0755));
    }

    // What the install says before a GNOME Shell `version`, run by user `uid`.
    std::string install(const std::string& version, int uid) {
        fs::remove(calls_);
        standIn("gnome-shell", "echo 'GNOME Shell " + version + "'");
        standIn("id", "echo " + std::to_string(uid));
        standIn("gsettings", "echo \"$*\" >> '" + calls_.string() +
                                 "'; [ \"$1\" = get ] && echo \"@as []\"; exit 0");
        test::ChildProcess cmake(
            "/usr/bin/env", {"PATH=" + bin_.string() + ":/usr/bin:/bin", CMAKE_COMMAND,
                             "-DCMAKE_INSTALL_PREFIX=" + (home_.root() / "prefix").string(),
                             "-DOLVANE_CMAKE_FOLDER=" OLVANE_SOURCE_DIR "/cmake",
                             "-DOLVANE_EXTENSION_FLAVOURS=" OLVANE_GNOME_EXTENSION_FLAVOURS,
                             "-DOLVANE_GNOME_EXTENSION_UUID=" OLVANE_GNOME_EXTENSION_UUID,
                             "-DOLVANE_DECLARED_SHELLS=43;48;50;51",
                             "-DOLVANE_BUILT_PROGRAM=/nowhere/OlvaneMac", "-P",
                             OLVANE_SOURCE_DIR
                             "/src/platform/linux/compositor/gnome-shell/InstallExtension.cmake"});
        const auto said =
            cmake.readStdoutToEnd(test::kPatience) + cmake.readStderrToEnd(test::kPatience);
        const auto ended = cmake.wait(test::kPatience);
        EXPECT_TRUE(ended && ended->exited && ended->code == 0) << said;
        EXPECT_TRUE(fs::exists(home_.root() / "prefix/share/gnome-shell/extensions" /
                               OLVANE_GNOME_EXTENSION_UUID / "metadata.json"));
        return said;
    }

    bool switchedOn() {
        return platform::readWholeFile(calls_).value_or("").find("set org.gnome.shell") !=
               std::string::npos;
    }

    test::TempHome home_;
    fs::path bin_ = home_.root() / "bin";
    fs::path calls_ = home_.root() / "gsettings-calls";
};

TEST_F(GnomeExtensionInstallTest, AShellItDoesNotDeclareIsSaidAsItStandsForRootAndUsersAlike) {
    fs::create_directories(bin_);
    for (const int uid : {0, 1000}) {
        SCOPED_TRACE(uid);
        auto said = install("52.1", uid);
        EXPECT_NE(
            said.find("GNOME Shell 52 est plus récent que les versions que connaît "
                      "l’extension d’OlvaneMac (43, 48, 50 et 51) : GNOME ne la chargera pas"),
            std::string::npos)
            << said;
        EXPECT_EQ(said.find("gnome-extensions enable"), std::string::npos) << said;
        EXPECT_FALSE(switchedOn());
        said = install("47.4", uid);
        EXPECT_NE(said.find("GNOME Shell 47 n’est pas une des versions"), std::string::npos)
            << said;
        EXPECT_EQ(said.find("plus récent"), std::string::npos) << said;
        EXPECT_EQ(said.find("gnome-extensions enable"), std::string::npos) << said;
        EXPECT_FALSE(switchedOn());
    }
    // Declared: root is told how each user switches it on; a user has it switched on.
    EXPECT_NE(install("51.0", 0).find("gnome-extensions enable"), std::string::npos);
    EXPECT_FALSE(switchedOn());
    EXPECT_NE(install("51.0", 1000).find("activée pour la prochaine ouverture de session"),
              std::string::npos);
    EXPECT_TRUE(switchedOn());
}

}  // namespace
}  // namespace olvane
