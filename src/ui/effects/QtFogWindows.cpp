#include "ui/effects/QtFogWindows.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "model/Logger.h"
#include "ui/effects/FogOverlayView.h"
#include "ui/effects/QtOverlayWindow.h"
#include "ui/effects/X11EffectWindows.h"
#include "ui/foundation/WindowCompositing.h"

namespace olvane::ui {
namespace {

// Over a window X11 cannot name, the compositor's companion keeps a managed fog above it; an
// unmanaged one, where every effect's window stays unmanaged, shows above all and leaves out
// what lies in front of its target.
platform::CompositorStacking* keeperOver(std::uint32_t target, X11EffectWindows* x11, bool managed,
                                         platform::CompositorStacking* compositor) {
    return compositor && x11 && (managed || x11->overlaysStayUnmanaged()) &&
                   compositor->keeps(target)
               ? compositor
               : nullptr;
}

// Qt makes a tool window transient for its transient parent, else for the whole program, whose
// windows the window manager would then raise and minimise with the fog.
Qt::WindowFlags flagsOf(bool managed, bool keptByCompositor) {
    if (!managed) {
        return Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
    }
    return keptByCompositor ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Tool);
}

// Kept right above its target: by the window manager as its transient where it draws unmanaged
// windows above all others, else out of its hands (so that no frame of its takes the clicks) and
// restacked by us; over a window X11 cannot name, by the compositor's companion.
class QtFogWindow final : public QtOverlayWindow {
  public:
    QtFogWindow(const platform::Rect& frame, FogEffectState& state, bool translucent,
                X11EffectWindows* x11, bool managed, platform::CompositorStacking* compositor)
        : QtOverlayWindow(
              std::make_unique<FogOverlayView>(state, translucent), frame,
              flagsOf(managed, keeperOver(state.targetWindowID, x11, managed, compositor)), x11),
          target_(state.targetWindowID),
          managed_(managed),
          compositor_(keeperOver(target_, x11, managed, compositor)) {
        // KWin numbers the windows of one title: a fog named as the main window would have it
        // read « Olvane <2> ».
        view().setWindowTitle(QStringLiteral("Buée"));
        if (!x11) {
            return;
        }
        if (managed_) {
            x11->dressAsManagedFog(view(), compositor_ != nullptr);
            clickFocus_ =
                x11->passClickFocus(view(), compositor_ ? 0 : target_, byCompositor(compositor));
        } else {
            x11->dressAsUnmanagedFog(view(), compositor_ != nullptr);
            // Where the fog takes the clicks over a native target, a press on it gives the
            // target the focus.
            if (compositor_ && x11->fogTakesClicksOverNativeWindow()) {
                clickFocus_ = x11->onPress(view(), [this] {
                    compositor_->activateUnderPointer(target_,
                                                      static_cast<std::uint32_t>(view().winId()));
                });
            }
        }
        // Qt sends its requests when X events come in, and none may while the pointer rests:
        // the holes would stay open.
        QObject::connect(static_cast<FogOverlayView*>(&view()), &FogOverlayView::shapeChanged,
                         [x11] { x11->sendRequests(); });
    }

    void orderFront() override {
        if (compositor_) {
            if (managed_) {
                x11()->showManagedFog(view(), 0);
            } else {
                view().show();
            }
            keepOverNativeTarget();
            return;
        }
        if (x11() && managed_) {
            x11()->showManagedFog(view(), target_);
        } else {
            view().show();
        }
        if (!x11() || target_ == 0) {
            view().raise();
        } else if (!stacking_) {
            stacking_ = x11()->keepJustAbove(view(), target_, managed_);
        }
    }

  private:
    // The compositor's companion sees where its pointer stands, which X11 may not.
    std::function<bool()> byCompositor(platform::CompositorStacking* compositor) {
        if (!compositor) {
            return {};
        }
        return [this, compositor] {
            return compositor->activateUnderPointer(target_,
                                                    static_cast<std::uint32_t>(view().winId()));
        };
    }

    void keepOverNativeTarget() {
        if (stacking_) {
            return;
        }
        std::function<void(bool)> targetHasKeyboard;
        if (!managed_ && x11()->fogStandsInForTargetWithoutKeyboard()) {
            // A click on a stand-in gives its target the keyboard.
            standInPresses_ = x11()->onPress(view(), [this] {
                compositor_->activateUnderPointer(target_,
                                                  static_cast<std::uint32_t>(view().winId()));
            });
            targetHasKeyboard = [this](bool has) { x11()->letFogTakePointer(view(), !has); };
        }
        stacking_ = compositor_->keepJustAbove(
            static_cast<std::uint32_t>(view().winId()), target_,
            {.raiseToTop = [this] { x11()->raiseToTop(view()); },
             .coveredParts =
                 [this](const std::vector<platform::Rect>& parts) {
                     QRegion covered;
                     for (const auto& part : parts) {
                         const auto from = localPoint({part.x, part.y});
                         const auto to = localPoint({part.maxX(), part.maxY()});
                         covered +=
                             QRectF(QPointF(from.x, from.y), QPointF(to.x, to.y)).toAlignedRect();
                     }
                     static_cast<FogOverlayView&>(view()).leaveOut(covered);
                 },
             .targetHasKeyboard = std::move(targetHasKeyboard)});
    }

    std::uint32_t target_;
    bool managed_;
    platform::CompositorStacking* compositor_;
    platform::Handle clickFocus_;
    platform::Handle standInPresses_;
};

// Logs which way the fog goes, once and again at each change.
bool noteWay(std::optional<bool>& before, bool now, const char* whenTrue, const char* whenFalse) {
    if (std::exchange(before, now) != now) {
        frictionLogger().info(now ? whenTrue : whenFalse);
    }
    return now;
}

}  // namespace

bool QtFogWindows::translucentWindowsAreDrawn() {
    return noteWay(translucentBefore_, translucentWindowsAreComposited(),
                   "Buée : voiles translucides (un compositeur dessine la transparence)",
                   "Buée : aucun compositeur, voiles blancs opaques aux trous découpés dans la "
                   "forme de la fenêtre");
}

bool QtFogWindows::fogMustBeManaged() {
    return noteWay(managedBefore_, x11_ && x11_->fogMustBeManaged(),
                   "Buée : voiles confiés au gestionnaire de fenêtres, chacun transitoire de sa "
                   "cible (les fenêtres hors gestion passent ici au-dessus de toutes)",
                   "Buée : voiles hors gestion du gestionnaire de fenêtres, replacés juste "
                   "au-dessus de leur cible");
}

std::unique_ptr<platform::OverlayWindow> QtFogWindows::createOverlay(const platform::Rect& frame,
                                                                     FogEffectState& state) {
    return std::make_unique<QtFogWindow>(frame, state, translucentWindowsAreDrawn(), x11_,
                                         fogMustBeManaged(), compositor_);
}

}  // namespace olvane::ui
