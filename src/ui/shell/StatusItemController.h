#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppState.h"
#include "app/MenuBarPresence.h"
#include "platform/DesktopOverview.h"
#include "platform/PointerPresses.h"
#include "platform/StatusIcon.h"

class QWindow;

namespace olvane {
class ExtensionAccompanimentCoordinator;
}

namespace olvane::ui {

class EventMonitor;
class ExtensionWarningPanelController;

class MenuPopover;
class MenuBarStatusView;

// The application's presence in the menu bar: an icon whose click toggles a small popover with
// "Ouvrir Olvane", the extension status and "Quitter", and under which the extension warning
// panel hangs. The icon stands in one place at a time, the first of `places` that takes it (the
// compositor's own bar, then a StatusNotifier host, then X11's tray), and moves when places come
// and go.
class StatusItemController : public QObject, public MenuBarPresence {
    Q_OBJECT

  public:
    struct Actions {
        std::function<void()> showMainWindow;
        std::function<void()> quit;
    };

    // `overview`: what hides the popover and the warning panel while it shows, left before
    // either shows (null: none).
    StatusItemController(AppState& appState, std::vector<platform::StatusIcon*> places,
                         platform::DesktopOverview* overview, Actions actions);
    ~StatusItemController() override;

    // The extension prompts whose warnings the panel shows, and the session's mouse-downs that
    // close it (null: only this application's); before setupMenuBar().
    void attachExtensionPrompts(ExtensionAccompanimentCoordinator& coordinator,
                                platform::PointerPresses* sessionPresses);

    // Creates the warning panel's controller, the icon and the popover, once. Without a place
    // for the icon, the icon and its popover come when one does; the warning panel shows all the
    // same.
    void setupMenuBar() override;
    // The application's icon drawn at 16 × 16 points, in its own colours, at each scale.
    void updateStatusItemIcon() override;
    void hideExtensionWarning() override;
    // The icon's action: hides the warning panel and forgets the pending warnings, then shows
    // the popover below the icon, or closes it.
    void toggleMenuPopover();

    // The place that shows the icon; null without one.
    platform::StatusIcon* statusItem() const { return shown_; }
    MenuPopover* menuPopover() const { return popover_.get(); }
    MenuBarStatusView* popoverContent() const { return content_; }
    ExtensionWarningPanelController* extensionWarningController() const {
        return extensionWarning_.get();
    }
    // Where the icon is, as its place says or its last click told; absent when neither does.
    std::optional<QRect> statusIconArea() const;
    bool isPopoverShown() const;
    // The outside-click rule, given a mouse-down in `window` (null: another application's): a
    // press in the popover is left to the popover, one on the icon to its toggle (but where each
    // press is a click: see awaitNextPress()); any other closes it, and goes on to its target.
    void handlePopoverMouseDown(QWindow* window, QPoint globalPosition);

  private:
    void choosePlace();
    void move(platform::StatusIcon* next);
    void clicked(const platform::StatusIconClick& click);
    bool eachPressIsAClick() const;
    void awaitNextPress();
    void createPopover();
    void closePopoverThen(const std::function<void()>& action);
    void setupExtensionWarning();
    void leaveOverview();

    AppState& appState_;
    std::vector<platform::StatusIcon*> places_;
    platform::DesktopOverview* overview_;
    Actions actions_;
    bool setUp_ = false;
    std::vector<platform::StatusIconImage> images_;
    platform::StatusIcon* shown_ = nullptr;
    bool everShown_ = false;
    // The icon's want of a place was said, and no place took it since.
    bool toldNoPlace_ = false;
    // Where the last click on the icon said it was, while it stays in the same place.
    std::optional<QRect> clickedAnchor_;
    // While the last press's click has been acted on (or was the press that closed the popover).
    platform::Handle clickDone_;
    std::vector<platform::Handle> placeWatches_;
    platform::Handle clicks_;
    // Runs only while the popover is shown; outlives the popover, whose closing stops it.
    std::unique_ptr<EventMonitor> popoverEventMonitor_;
    std::unique_ptr<MenuPopover> popover_;
    MenuBarStatusView* content_ = nullptr;
    ExtensionAccompanimentCoordinator* coordinator_ = nullptr;
    platform::PointerPresses* sessionPresses_ = nullptr;
    std::unique_ptr<ExtensionWarningPanelController> extensionWarning_;
};

}  // namespace olvane::ui
