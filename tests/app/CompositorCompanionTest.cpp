// What OlvaneMac tells of GNOME Shell's extension, in a real headless GNOME Shell.
#include <gtest/gtest.h>

#include "app/CompositorCompanion.h"
#include "app/GnomeExtensionAdvice.h"
#include "platform/linux/kernel/EpollRunLoop.h"
#include "platform/linux/kernel/PidfdProcessWatcher.h"
#include "platform/sim/CaptureLogSink.h"
#include "support/WaylandDesktop.h"

namespace olvane {
namespace {

namespace fs = std::filesystem;

class CompositorCompanionTest : public ::testing::Test {
  protected:
    void start(bool extensionAtLogin) {
        if (!test::WaylandDesktop::installed(test::WaylandDesktop::Kind::gnomeShell)) {
            GTEST_SKIP() << "GNOME Shell absent";
        }
        desktop_.emplace(test::WaylandDesktop::Options{.companionExtension = extensionAtLogin});
        ASSERT_TRUE(desktop_->ready()) << desktop_->why();
        paths_.emplace(platform::Paths::fromProcessEnvironment());
    }

    void createCompanion() {
        companion_ = CompositorCompanion::create(loop_, processes_, *paths_, {});
        ASSERT_TRUE(companion_);
    }

    bool logged(const std::string& words) {
        const auto said = [&] {
            for (const auto& line : log_->lines()) {
                if (line.text.find(words) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        return said() || loop_.runUntil(said, test::kPatience);
    }

    platform::sim::ScopedLogCapture log_;
    std::optional<test::WaylandDesktop> desktop_;
    std::optional<platform::Paths> paths_;
    platform::os::EpollRunLoop loop_;
    platform::os::PidfdProcessWatcher processes_{loop_};
    std::unique_ptr<CompositorCompanion> companion_;
};

TEST_F(CompositorCompanionTest, AnExtensionInstalledSinceTheLoginWaitsForTheNext) {
    start(false);
    const auto folder =
        paths_->dataHome() / "gnome-shell/extensions" / CompositorCompanion::kGnomeExtensionUuid;
    fs::create_directories(folder);
    for (const char* file : {"extension.js", "metadata.json"}) {
        fs::copy_file(test::WaylandDesktop::companionExtensionFlavour() / file, folder / file);
    }
    createCompanion();
    EXPECT_TRUE(logged("fermez la session puis rouvrez-la"));
    EXPECT_FALSE(companion_->windows().live());
}

TEST_F(CompositorCompanionTest, ExtensionsSwitchedOffByTheUserAreSaidAndLeftSo) {
    start(true);
    createCompanion();
    ASSERT_TRUE(logged("attaché : toutes les fenêtres de la session sont vues"));
    test::ChildProcess off("/usr/bin/gsettings",
                           {"set", "org.gnome.shell", "disable-user-extensions", "true"});
    ASSERT_TRUE(off.wait(test::kPatience));
    EXPECT_TRUE(logged("seules les applications X11 sont vues"));
    EXPECT_TRUE(logged("Les extensions de GNOME Shell sont désactivées"));
    test::ChildProcess enabled("/usr/bin/gsettings",
                               {"get", "org.gnome.shell", "enabled-extensions"});
    EXPECT_NE(
        enabled.readStdoutToEnd(test::kPatience).find(CompositorCompanion::kGnomeExtensionUuid),
        std::string::npos);
    test::ChildProcess still("/usr/bin/gsettings",
                             {"get", "org.gnome.shell", "disable-user-extensions"});
    EXPECT_EQ(still.readStdoutToEnd(test::kPatience), "true\n");
}

// The Shell's side fails to draw a fog (its upload throws, as 47's did): OlvaneMac's log says
// which request, why, and which Shell.
TEST_F(CompositorCompanionTest, ARequestTheShellFailsToCarryOutIsLoggedWithTheShellsVersion) {
    start(true);
    createCompanion();
    ASSERT_TRUE(logged("attaché : toutes les fenêtres de la session sont vues"));
    test::NativeWindow writer("so.olvane.test.Writer", "Writer");
    ASSERT_TRUE(writer.ready());
    std::string id;
    const auto reported = [&] {
        for (const auto& window : companion_->windows().report().windows) {
            id = window.pid == writer.pid() ? window.id : id;
        }
        return !id.empty();
    };
    ASSERT_TRUE(reported() || loop_.runUntil(reported, test::kPatience));
    ASSERT_EQ(desktop_->shellEval("imports.gi.St.ImageContent.prototype.set_bytes = () => { "
                                  "throw new Error('panne voulue'); }; true"),
              "true");
    companion_->link().ask(
        R"({"fog": {"id": 1, "window": ")" + id +
        R"(", "cells": [1, 1], "cell": 4, "rect": [0, 0, 1, 1], "pixels": "gA=="}})");
    const auto& shell = *companion_->link().companion();
    EXPECT_TRUE(logged("⚠️ Le compagnon de gnome-shell " + shell.version +
                       " n’a pas pu exécuter la demande « fog »: Error: panne voulue (à "));
    EXPECT_FALSE(shell.version.empty());
}

// A Shell the extension does not declare is said as it stands, and nothing is advised that could
// not make it run; a declared one that refuses it has an extension of an earlier install.
TEST(GnomeExtensionAdvice, AnOutOfDateExtensionSaysWhereTheShellStands) {
    using State = platform::os::GnomeExtensionState;
    const int declared[] = {43, 48, 50, 51};
    const auto advice = [&](const char* version) {
        return gnomeExtensionAdvice(State{State::Kind::outOfDate, version, {}}, declared);
    };
    EXPECT_EQ(advice("52.1"),
              "GNOME Shell 52.1 est plus récent que les versions que connaît l’extension "
              "d’OlvaneMac (43, 48, 50 et 51) : GNOME ne la charge pas. OlvaneMac ne voit donc que "
              "les applications X11, et n’a d’icône dans la barre du haut qu’avec l’extension "
              "AppIndicator.");
    for (const char* between : {"44.2", "47.0", "49.5"}) {
        EXPECT_NE(advice(between).find(std::string(between) + " n’est pas une des versions"),
                  std::string::npos);
    }
    EXPECT_NE(advice("42.9").find("42.9 est plus ancien que"), std::string::npos);
    EXPECT_NE(advice("51.0").find("installée vient d’une version qui ne connaît pas GNOME Shell "
                                  "51.0 : installez OlvaneMac à nouveau"),
              std::string::npos);
    for (const char* version : {"52.1", "47.0", "42.9"}) {
        EXPECT_EQ(advice(version).find("activ"), std::string::npos);
    }
}

}  // namespace
}  // namespace olvane
