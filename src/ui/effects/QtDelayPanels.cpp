#include "ui/effects/QtDelayPanels.h"

#include <memory>

#include "ui/effects/DelayAccessOverlayView.h"
#include "ui/effects/QtOverlayWindow.h"
#include "ui/effects/X11EffectWindows.h"

namespace olvane::ui {
namespace {

bool unmanaged(X11EffectWindows* x11) {
    return x11 && x11->overlaysStayUnmanaged();
}

// Out of the window manager's hands where it would tile the panel or give it the focus, which
// must stay with the target.
class QtDelayPanel final : public QtOverlayWindow {
  public:
    QtDelayPanel(const platform::Rect& frame, DelayPanelState& state, X11EffectWindows* x11)
        : QtOverlayWindow(std::make_unique<DelayAccessOverlayView>(state), frame,
                          unmanaged(x11) ? Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
                                         : Qt::WindowStaysOnTopHint,
                          x11) {
        if (x11) {
            x11->dressAsScreenPanel(view(), unmanaged(x11));
        }
        holdSize();
    }

    void setFrame(const platform::Rect& frame) override {
        view().setMinimumSize(0, 0);
        view().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QtOverlayWindow::setFrame(frame);
        holdSize();
    }

    void orderFront() override {
        view().show();
        view().raise();
        if (x11() && !stacking_) {
            stacking_ = x11()->keepOnTop(view());
        }
    }

  private:
    // Mutter maximises a window that fills the work area, and a maximised window loses its
    // place above the others: a panel is of no size but its own.
    void holdSize() { view().setFixedSize(view().size()); }
};

}  // namespace

std::unique_ptr<platform::OverlayWindow> QtDelayPanels::createOverlay(const platform::Rect& frame,
                                                                      DelayPanelState& state) {
    return std::make_unique<QtDelayPanel>(frame, state, x11_);
}

}  // namespace olvane::ui
