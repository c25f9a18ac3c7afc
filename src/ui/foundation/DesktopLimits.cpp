#include "ui/foundation/DesktopLimits.h"

#include "ui/foundation/SettingTextBlock.h"

namespace olvane::ui::desktopLimits {

QString grayscaleTitle() {
    return QStringLiteral("Monochrome indisponible sur ce bureau");
}

QString grayscaleText() {
    return QStringLiteral(
        "Ce bureau ne permet pas à OlvaneMac de passer l’écran en gris. Monochrome fonctionne "
        "sous GNOME, sous KDE Plasma, sous Hyprland et sous X11 avec la plupart des cartes "
        "graphiques.");
}

QString grayscaleShortText() {
    return QStringLiteral(
        "Ce bureau ne laisse pas OlvaneMac passer l’écran en gris. Monochrome fonctionne sous "
        "GNOME, KDE Plasma, Hyprland et X11 avec la plupart des cartes graphiques.");
}

QString windowsTitle() {
    return QStringLiteral("Applications X11 seulement");
}

QString windowsText() {
    return QStringLiteral(
        "Sur ce bureau, OlvaneMac ne voit que les programmes X11 : les fenêtres natives Wayland "
        "échappent à Contrepoids. Il voit toutes les fenêtres sous GNOME, KDE Plasma, Sway et "
        "Hyprland.");
}

SettingTextBlock* note(const QString& title, const QString& text, QWidget* parent) {
    return new SettingTextBlock(title, text, parent);
}

}  // namespace olvane::ui::desktopLimits
