#pragma once

#include <memory>
#include <vector>

#include "app/AppState.h"
#include "platform/DesktopOverview.h"
#include "platform/StatusIcon.h"
#include "ui/foundation/PageFactory.h"

namespace olvane::ui {

class MainWindow;
class StatusItemController;

// The application's windows and menu-bar presence, and the two actions everything else uses:
// bring the main window forward, and quit.
class ApplicationShell {
  public:
    // `statusIconPlaces`: where the menu-bar icon may go, the preferred first; `overview`: what
    // hides the windows while it shows, left before one of ours shows (null: none).
    ApplicationShell(AppState& appState, PageFactory& pages,
                     std::vector<platform::StatusIcon*> statusIconPlaces,
                     platform::DesktopOverview* overview);
    ~ApplicationShell();

    MainWindow& mainWindow() { return *mainWindow_; }
    StatusItemController& statusItems() { return *statusItems_; }

    // The one main window comes back, also after it was closed; never a second one.
    void showMainWindow();
    // Ends the application's event loop, whatever its windows say: the shutdown runs from
    // aboutToQuit. Asked before the loop runs, it ends the loop as soon as it starts.
    void quitApp();

  private:
    platform::DesktopOverview* overview_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<StatusItemController> statusItems_;
};

}  // namespace olvane::ui
