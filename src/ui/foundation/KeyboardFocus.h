#pragma once

#include <QByteArray>
#include <optional>

class QWidget;

namespace olvane::ui {

// Where the window system gives the keyboard, on X11, where Qt's word can come early or late:
// Qt may take a window for active before the window manager gave it the focus, and it takes a
// focus that left one of the application's windows for lost unless another of them gets the
// focus within a moment, and says so then, even to a window shown meanwhile.

// Whether `window` has the keyboard now; nullopt where nothing but Qt tells (off X11).
std::optional<bool> windowSystemGivesKeyboardTo(const QWidget& window);
// Whether a native event of a window is the window system's word that it got the keyboard.
bool isKeyboardFocusIn(const QByteArray& eventType, const void* message);

}  // namespace olvane::ui
