#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;
class QWindow;

namespace olvane::platform::os {
class X11ServerTime;
}

namespace olvane::ui {

// Brings a window of ours forward with the keyboard on X11 where Qt's own request is refused.
// When the focused popover closes, a window manager gives the focus back to the window under it
// (xfwm4 dates that with the last event it saw, after the user's click), and the X server then
// refuses any change of focus dated earlier: Qt's request, dated with the click, raises the
// window but leaves the keyboard where it was. The window is asked for again, as the
// application, at the server's time once Qt's requests (the popover's end) are through, and
// once it is mapped.
class X11WindowActivation final : public QObject {
    Q_OBJECT

  public:
    // Null where Qt does not draw through X11.
    static std::unique_ptr<X11WindowActivation> create();
    ~X11WindowActivation() override;

    // After Qt's own activateWindow().
    void activate(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit X11WindowActivation(std::unique_ptr<platform::os::X11ServerTime> time);
    void requestNow(QWindow& window);

    std::unique_ptr<platform::os::X11ServerTime> time_;
    // Shown, not mapped yet.
    QPointer<QWindow> waiting_;
};

}  // namespace olvane::ui
