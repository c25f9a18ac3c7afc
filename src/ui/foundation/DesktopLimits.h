#pragma once

#include <QString>

class QWidget;

namespace olvane::ui {

class SettingTextBlock;

// What this desktop keeps OlvaneMac from doing, in the words the pages, the popover and the
// Configurateur share.
namespace desktopLimits {

// Nothing can turn this desktop's screen grey.
QString grayscaleTitle();
QString grayscaleText();
// The same in fewer words, for the popover.
QString grayscaleShortText();
// Only the X11 programs' windows are seen (native Wayland ones are not).
QString windowsTitle();
QString windowsText();

// A title over its text, as a setting's block.
SettingTextBlock* note(const QString& title, const QString& text, QWidget* parent = nullptr);

}  // namespace desktopLimits
}  // namespace olvane::ui
