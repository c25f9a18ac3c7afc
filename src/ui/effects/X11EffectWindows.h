#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Handle.h"
#include "platform/RunLoop.h"

class QWidget;

namespace olvane::platform::os {
class X11Connection;
class X11OverlayClickFocus;
class X11OverlayStacking;
}  // namespace olvane::platform::os

namespace olvane::ui {

// What the effects' windows must be on X11 beyond what Qt's flags say: out of the taskbar and
// pager, never focused; a panel above the others on every desktop, a fog right above its target
// and letting clicks through; and each stays where it belongs in the stacking order.
class X11EffectWindows {
  public:
    // Null when Qt does not draw through X11 (offscreen, Wayland without XWayland).
    static std::unique_ptr<X11EffectWindows> create(platform::RunLoop& loop);
    ~X11EffectWindows();
    X11EffectWindows(const X11EffectWindows&) = delete;
    X11EffectWindows& operator=(const X11EffectWindows&) = delete;

    // Where the window stands, in the server's pixels; absent when it has no X window yet.
    std::optional<platform::Rect> frameOf(const QWidget& window);
    // Puts the window at `frame`, in the server's pixels: Qt's whole logical pixels miss an odd
    // one at 200 %. Qt reads the window's place back from the server.
    void place(QWidget& window, const platform::Rect& frame);
    // Before the window is first shown.
    void dressAsPanel(QWidget& window);
    // A panel over its whole screen, whatever strips the desktop's panels keep: as a full-screen
    // window, or placed there itself when unmanaged (overlaysStayUnmanaged).
    void dressAsScreenPanel(QWidget& window, bool unmanaged);
    // Whether every effect's window must stay out of the window manager's hands: under the
    // Xwayland of a compositor other than GNOME's and KDE's (Sway…), which tiles or focuses every
    // window it manages, and draws every other above all of its own.
    bool overlaysStayUnmanaged();
    // Whether a fog must be a window the window manager manages, transient for its target
    // (where it draws unmanaged windows above all others), rather than one out of its hands.
    bool fogMustBeManaged();
    // A managed fog, before it is first shown: a window of a group of its own to the window
    // manager, which raises, minimises and hides it with no other window of the program's.
    // Over a window the X server does not know (a native Wayland window), it lets clicks
    // through only where the compositor sees that it does: elsewhere the X server would give
    // them to an X window under the fog, of another program or ours.
    void dressAsManagedFog(QWidget& window, bool overNativeWindow);
    // While the handle lives, a click through the managed fog gives its target the focus where
    // the window manager would give it to the fog (under Xwayland): through `byCompositor` when
    // given and able, else through X11 when the target is its top-level X window (0 for one X11
    // cannot name, a native Wayland window).
    platform::Handle passClickFocus(QWidget& window, std::uint32_t x11Target,
                                    std::function<bool()> byCompositor);
    // While the handle lives, `onPress` runs at each press of a mouse button on the window, which
    // Qt hands to no widget of a window that lets the clicks through.
    platform::Handle onPress(QWidget& window, std::function<void()> onPress);
    // Asks the window manager to put the window above every other of its layer.
    void raiseToTop(QWidget& window);
    // Shows it transient for `target`, its top-level X window (none when 0), writing nothing on
    // the target; concealed until kept right above it (keepJustAbove) when there is one.
    void showManagedFog(QWidget& window, std::uint32_t target);
    // An unmanaged fog, before it is first shown. Over a window the X server does not know (a
    // native Wayland window), it lets clicks through only where the compositor sees that it does:
    // elsewhere it takes them, for its target to get the focus (through the compositor).
    void dressAsUnmanagedFog(QWidget& window, bool overNativeWindow = false);
    // Whether an unmanaged fog over a native window takes the clicks (dressAsUnmanagedFog).
    bool fogTakesClicksOverNativeWindow();
    // Whether an unmanaged fog must stand in for its target while another window has the
    // keyboard: where the compositor sends the pointer over a passive window to the window that
    // has the keyboard (Hyprland), a click through the fog would go there instead of the target.
    // The fog then takes the clicks, for its target to get the keyboard.
    bool fogStandsInForTargetWithoutKeyboard();
    // Makes the fog a window that takes the clicks (`take`), which the compositor may give the
    // keyboard, or a passive one that lets them through.
    void letFogTakePointer(QWidget& window, bool take);
    // Sends what Qt has queued for the server: changes made outside its handling of X events
    // wait for the next one otherwise.
    void sendRequests();
    // While the handle lives.
    platform::Handle keepOnTop(QWidget& window);
    // A fog right above its target.
    platform::Handle keepJustAbove(QWidget& window, std::uint32_t target, bool managed);

  private:
    class FocusOffers;
    class Presses;

    X11EffectWindows(std::unique_ptr<platform::os::X11Connection> qt,
                     std::unique_ptr<platform::os::X11OverlayStacking> stacking,
                     std::unique_ptr<platform::os::X11OverlayClickFocus> clickFocus);

    // Qt's own connection: requests on the windows Qt made reach the server after it made them.
    std::unique_ptr<platform::os::X11Connection> qt_;
    std::unique_ptr<platform::os::X11OverlayStacking> stacking_;
    // Under Xwayland only, and the offers of focus that come to Qt's windows.
    std::unique_ptr<platform::os::X11OverlayClickFocus> clickFocus_;
    std::unique_ptr<FocusOffers> focusOffers_;
    std::unique_ptr<Presses> presses_;
    // The group of the managed fogs, apart from the program's other windows; made at the first.
    std::uint32_t fogLeader_ = 0;
};

}  // namespace olvane::ui
