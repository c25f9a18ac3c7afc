// The work area a window manager names in its desktop's units where those are not X's pixels, as
// KWin 6 does when Xwayland's programs scale themselves, on the tests' own X server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "ui/foundation/ScreenWorkArea.h"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace olvane::ui {
namespace {

// Root properties set for one test, and put back as they were.
class RootCardinals {
  public:
    RootCardinals() : x_(XOpenDisplay(nullptr)) {}
    ~RootCardinals() {
        for (const auto& [name, values] : saved_) {
            if (values.empty()) {
                XDeleteProperty(x_, DefaultRootWindow(x_), name);
            } else {
                write(name, values);
            }
        }
        XCloseDisplay(x_);
    }
    RootCardinals(const RootCardinals&) = delete;
    RootCardinals& operator=(const RootCardinals&) = delete;

    void set(const char* name, const std::vector<long>& values) {
        const Atom atom = XInternAtom(x_, name, False);
        saved_.emplace_back(atom, read(atom));
        write(atom, values);
    }
    int rootWidth() const { return DisplayWidth(x_, DefaultScreen(x_)); }
    int rootHeight() const { return DisplayHeight(x_, DefaultScreen(x_)); }

  private:
    std::vector<long> read(Atom atom) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(x_, DefaultRootWindow(x_), atom, 0, 64, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            format == 32) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
        return values;
    }
    void write(Atom atom, const std::vector<long>& values) {
        XChangeProperty(x_, DefaultRootWindow(x_), atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
        XSync(x_, False);
    }

    Display* x_;
    std::vector<std::pair<Atom, std::vector<long>>> saved_;
};

TEST(ScreenWorkArea, TakesKWinsWorkAreaInItsDesktopsUnits) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), 1);
    RootCardinals root;
    const int width = root.rootWidth();
    const int height = root.rootHeight();
    // Set to 200 % after 100 %: a desktop half the root's size, a panel of 22 of its units at
    // the bottom.
    root.set("_NET_DESKTOP_GEOMETRY", {width / 2, height / 2});
    root.set("_NET_WORKAREA", {0, 0, width / 2, height / 2 - 22});
    EXPECT_EQ(ScreenWorkArea::of(*screen), QRect(0, 0, width, height - 44));
    // Set back to 100 % from 200 %.
    root.set("_NET_DESKTOP_GEOMETRY", {width * 2, height * 2});
    root.set("_NET_WORKAREA", {0, 0, width * 2, height * 2 - 88});
    EXPECT_EQ(ScreenWorkArea::of(*screen), QRect(0, 0, width, height - 44));
    // A work area beyond the desktop is in X's pixels already.
    root.set("_NET_DESKTOP_GEOMETRY", {width / 2, height / 2});
    root.set("_NET_WORKAREA", {0, 0, width, height - 44});
    EXPECT_EQ(ScreenWorkArea::of(*screen), screen->availableGeometry());
}

TEST(ScreenWorkArea, AWorkAreaInDevicePixelsComesBackInLogicalOnes) {
    EXPECT_EQ(ScreenWorkArea::onScreen(QRect(0, 0, 1280, 800), 2, QRect(0, 0, 2560, 1520)),
              QRect(0, 0, 1280, 760));
    // A second screen keeps its top left where X has it.
    EXPECT_EQ(ScreenWorkArea::onScreen(QRect(2560, 0, 1280, 800), 2, QRect(0, 64, 5120, 1536)),
              QRect(2560, 32, 1280, 768));
}

}  // namespace
}  // namespace olvane::ui
