#pragma once

#include <QWidget>
#include <functional>

#include "app/AppState.h"

namespace olvane::ui {

class ExtensionStatusSection;
class SettingTextBlock;
class TextRowButton;

// The content of the menu-bar popover: "Ouvrir Olvane", a word where this desktop cannot turn
// grey, the extension status, "Quitter".
class MenuBarStatusView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 260;

    MenuBarStatusView(AppState& appState, std::function<void()> onOpenMainWindow,
                      std::function<void()> onQuit, QWidget* parent = nullptr);

    TextRowButton* openRow() const { return openRow_; }
    TextRowButton* quitRow() const { return quitRow_; }
    ExtensionStatusSection* extensionStatus() const { return extensionStatus_; }
    // Null where the screen can turn grey.
    SettingTextBlock* grayscaleNote() const { return grayscaleNote_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TextRowButton* openRow_;
    TextRowButton* quitRow_;
    ExtensionStatusSection* extensionStatus_;
    SettingTextBlock* grayscaleNote_ = nullptr;
};

}  // namespace olvane::ui
