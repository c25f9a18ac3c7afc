#include "ui/shell/StatusItemController.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <cstdint>
#include <utility>

#include "browser/ExtensionAccompanimentCoordinator.h"
#include "model/Logger.h"
#include "ui/effects/QtDevicePixels.h"
#include "ui/foundation/LogoOlvane.h"
#include "ui/shell/EventMonitor.h"
#include "ui/shell/ExtensionWarningPanelController.h"
#include "ui/shell/MenuBarStatusView.h"
#include "ui/shell/MenuPopover.h"
#include "ui/shell/NotifierIconAnchor.h"
#include "ui/shell/StatusIconAnchor.h"

namespace olvane::ui {
namespace {

constexpr int kIconPoints = 16;
// A desktop's bar is drawn at up to four device pixels a point.
constexpr int kIconScales = 4;
// The logo's own drawing, as large as the largest image.
constexpr int kLogoPixels = kIconPoints * kIconScales;

}  // namespace

StatusItemController::StatusItemController(AppState& appState,
                                           std::vector<platform::StatusIcon*> places,
                                           platform::DesktopOverview* overview, Actions actions)
    : appState_(appState),
      places_(std::move(places)),
      overview_(overview),
      actions_(std::move(actions)) {}

StatusItemController::~StatusItemController() {
    if (shown_) {
        shown_->hide();
    }
}

void StatusItemController::attachExtensionPrompts(ExtensionAccompanimentCoordinator& coordinator,
                                                  platform::PointerPresses* sessionPresses) {
    coordinator_ = &coordinator;
    sessionPresses_ = sessionPresses;
}

void StatusItemController::setupMenuBar() {
    if (std::exchange(setUp_, true)) {
        return;
    }
    setupExtensionWarning();
    updateStatusItemIcon();
    for (auto* place : places_) {
        placeWatches_.push_back(place->observeAvailability([this] { choosePlace(); }));
    }
    choosePlace();
    Logger::app().debug("Barre de menus configurée (popover)");
}

// The icon goes to the first place that takes it, and leaves the one it was in; while a place
// before it is about to take it, it waits.
void StatusItemController::choosePlace() {
    platform::StatusIcon* next = nullptr;
    bool waiting = false;
    for (auto* place : places_) {
        if (place->available() || place->pending()) {
            next = place->available() ? place : nullptr;
            waiting = !next;
            break;
        }
    }
    if (next != shown_) {
        move(next);
    }
    if (shown_ || waiting || std::exchange(toldNoPlace_, true)) {
        return;
    }
    if (everShown_) {
        Logger::app().notice("Zone de notification partie : l’icône reviendra avec elle");
        return;
    }
    Logger::app().logError("Impossible de créer le status item");
    Logger::app().notice("Aucune zone de notification : l’icône viendra avec elle");
}

void StatusItemController::move(platform::StatusIcon* next) {
    if (shown_) {
        clicks_.cancel();
        shown_->hide();
        clickedAnchor_.reset();
        clickDone_.cancel();
    }
    shown_ = next;
    if (!shown_) {
        return;
    }
    everShown_ = true;
    createPopover();
    shown_->show(images_, "Olvane");
    clicks_ =
        shown_->observeClicks([this](const platform::StatusIconClick& click) { clicked(click); });
    if (std::exchange(toldNoPlace_, false)) {
        Logger::app().notice("Zone de notification apparue : icône de la barre de menus créée");
    }
}

void StatusItemController::createPopover() {
    if (popover_) {
        return;
    }
    content_ = new MenuBarStatusView(
        appState_, [this] { closePopoverThen(actions_.showMainWindow); },
        [this] { closePopoverThen(actions_.quit); });
    popover_ = std::make_unique<MenuPopover>(content_);
    popoverEventMonitor_ = std::make_unique<EventMonitor>(
        sessionPresses_,
        [this](QWindow* window, QPoint position) { handlePopoverMouseDown(window, position); });
    connect(popover_.get(), &MenuPopover::closed, this, [this] { popoverEventMonitor_->stop(); });
}

void StatusItemController::clicked(const platform::StatusIconClick& click) {
    // The click's press reached the program before the host's word of it: it goes first.
    if (sessionPresses_) {
        sessionPresses_->deliverArrived();
    }
    if (clickDone_) {
        return;
    }
    if (click.icon) {
        clickedAnchor_ = logicalGeometry(*click.icon);
    } else {
        std::optional<QPoint> hint;
        if (click.point) {
            hint = logicalGeometry(platform::Rect{click.point->x, click.point->y, 1, 1}).topLeft();
        }
        if (const auto anchor = NotifierIconAnchor::ofClick(hint)) {
            clickedAnchor_ = anchor;
        }
    }
    toggleMenuPopover();
    awaitNextPress();
}

// Where every press of the session is seen and the place says nothing of where the icon is (a
// StatusNotifier host), each press is one click, told by the host after it: a press anywhere
// but in the popover closes it, on the icon too, whose click then changes nothing more, and a
// click the host tells twice (Cinnamon, once another program's window had the keyboard) toggles
// once. Until the next press, what the host tells is of a click already done.
bool StatusItemController::eachPressIsAClick() const {
    return sessionPresses_ && sessionPresses_->seesEveryPress() && shown_ && !shown_->area();
}

void StatusItemController::awaitNextPress() {
    if (!eachPressIsAClick()) {
        return;
    }
    clickDone_ = sessionPresses_->observePresses(
        [this](const platform::PointerPress&) { clickDone_.cancel(); });
}

void StatusItemController::setupExtensionWarning() {
    if (!coordinator_) {
        return;
    }
    auto* coordinator = coordinator_;
    extensionWarning_ = std::make_unique<ExtensionWarningPanelController>(
        [this] { return statusIconArea(); }, sessionPresses_,
        ExtensionWarningPanelController::Actions{.onManage =
                                                     [this, coordinator] {
                                                         actions_.showMainWindow();
                                                         appState_.selectedNavigationItem.set(
                                                             NavigationItem::extensions);
                                                         coordinator->resetPendingWarnings();
                                                     },
                                                 .onDismiss =
                                                     [coordinator] {
                                                         coordinator->isWarningPanelShown = false;
                                                         coordinator->browserLaunched();
                                                     }});
    coordinator->presentWarning = [this, panel = QPointer(extensionWarning_.get())](BrowserType b) {
        if (panel) {
            leaveOverview();
            panel->show(b);
        }
    };
}

std::optional<QRect> StatusItemController::statusIconArea() const {
    const auto area = shown_ ? shown_->area() : std::nullopt;
    if (area && !area->isEmpty()) {
        return logicalGeometry(*area);
    }
    return clickedAnchor_;
}

void StatusItemController::hideExtensionWarning() {
    if (extensionWarning_) {
        extensionWarning_->hide(false);
    }
}

void StatusItemController::updateStatusItemIcon() {
    // The application's icon, drawn here rather than taken from the application, whose icon is
    // only set once the first frame is out; at each scale a desktop may draw its bar at.
    images_.clear();
    for (int scale = 1; scale <= kIconScales; ++scale) {
        const int side = kIconPoints * scale;
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRect(0, 0, side, side), LogoOlvane::pixmap(kLogoPixels));
        }
        platform::StatusIconImage drawn{scale, side, {}};
        for (int y = 0; y < side; ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            drawn.argb.insert(drawn.argb.end(), line, line + side);
        }
        images_.push_back(std::move(drawn));
    }
    if (shown_) {
        shown_->show(images_, "Olvane");
    }
}

bool StatusItemController::isPopoverShown() const {
    return popover_ && popover_->isVisible();
}

void StatusItemController::toggleMenuPopover() {
    if (!popover_ || !shown_) {
        return;
    }
    hideExtensionWarning();
    if (coordinator_) {
        coordinator_->resetPendingWarnings();
    }
    if (isPopoverShown()) {
        popover_->close();
        return;
    }
    leaveOverview();
    // Where no place says where the icon is, the click that opened the popover does.
    popover_->showUnder(statusIconArea().value_or(StatusIconAnchor::aroundPoint(QCursor::pos())));
    popoverEventMonitor_->start();
}

void StatusItemController::handlePopoverMouseDown(QWindow* window, QPoint globalPosition) {
    if (!isPopoverShown()) {
        return;
    }
    // Elsewhere the icon's own click closes it: a press there is left to it (where the icon is
    // only known by the last click, a press just beside it would be too, and nothing would come).
    if (const auto icon = statusIconArea();
        icon && icon->contains(globalPosition) && !eachPressIsAClick()) {
        return;
    }
    if (window && window == popover_->windowHandle()) {
        return;
    }
    if (!window) {
        awaitNextPress();
    }
    popover_->close();
}

void StatusItemController::leaveOverview() {
    if (overview_) {
        overview_->leave();
    }
}

void StatusItemController::closePopoverThen(const std::function<void()>& action) {
    if (popover_) {
        popover_->close();
    }
    if (action) {
        action();
    }
}

}  // namespace olvane::ui
