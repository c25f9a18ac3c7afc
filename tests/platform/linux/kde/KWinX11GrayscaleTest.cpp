// OlvaneMac's grayscale effect in KWin on X11, which composites with OpenGL on Xvfb (GLX on
// Mesa's software renderer, its scripted effects forced as a GPU allows them), where KWin
// Wayland without a GPU may draw with QPainter and show no grey: the screen as the X server
// shows it turns grey while the effect is loaded, a window opened meanwhile too, and comes back
// in colour once it is unloaded.
#include <gtest/gtest.h>

#include "platform/linux/kde/KWinGrayscaleEffect.h"
#include "platform/linux/kernel/EpollRunLoop.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenPictures.h"
#include "support/TempHome.h"
#include "support/WaylandDesktop.h"
#include "support/XServer.h"

namespace olvane::platform::os {
namespace {

namespace fs = std::filesystem;
using Backend = test::NativeWindow::Backend;

TEST(KWinX11Grayscale, TheScreenIsGreyWhileTheEffectIsLoaded) {
    if (!fs::exists("/usr/bin/kwin_x11")) {
        GTEST_SKIP() << "kwin_x11 absent";
    }
    test::TempHome home;
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    const auto effects = home.paths().dataHome() / "kwin" / "effects";
    fs::create_directories(effects);
    fs::copy(OLVANE_KWIN_EFFECT_PACKAGE, effects / KWinGrayscaleEffect::kEffectId,
             fs::copy_options::recursive);
    test::XServer server({.windowManager = true,
                          .manager = test::XServer::WindowManager::kwin,
                          .kwinInSession = true});
    ASSERT_TRUE(server.ready());
    const auto screen = [&](const std::string& name) {
        return [&server, file = home.root() / (name + ".png")] {
            return test::x11Screenshot(server.display(), file);
        };
    };
    test::NativeWindow red("so.olvane.test.Red", "Red", "500x350", "#e01010", Backend::x11);
    ASSERT_TRUE(red.ready());
    ASSERT_TRUE(test::picturesShowColour(screen("before")));

    EpollRunLoop loop;
    KWinGrayscaleEffect effect(home.paths(), &loop);
    ASSERT_TRUE(effect.load());
    ASSERT_TRUE(effect.setEnabled(true));
    EXPECT_TRUE(test::picturesShowGrey(screen("grey")));
    test::NativeWindow blue("so.olvane.test.Blue", "Blue", "400x300", "#2040ff", Backend::x11);
    ASSERT_TRUE(blue.ready());
    EXPECT_TRUE(test::picturesShowGrey(screen("opened-later")));

    ASSERT_TRUE(effect.setEnabled(false));
    EXPECT_TRUE(test::picturesShowColour(screen("unloaded")));
}

}  // namespace
}  // namespace olvane::platform::os
