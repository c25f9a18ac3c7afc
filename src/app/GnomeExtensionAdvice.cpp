#include "app/GnomeExtensionAdvice.h"

#include <algorithm>
#include <charconv>

namespace olvane {
namespace {

using Kind = platform::os::GnomeExtensionState::Kind;

// "43, 48, 50 et 51".
std::string listed(std::span<const int> versions) {
    std::string text;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (i > 0) {
            text += i + 1 == versions.size() ? " et " : ", ";
        }
        text += std::to_string(versions[i]);
    }
    return text;
}

// A Shell the extension does not declare marks it out of date; one it declares does so only for
// an extension of an earlier install that did not.
std::string outOfDateAdvice(const std::string& shellVersion, std::span<const int> declared) {
    int major = 0;
    std::from_chars(shellVersion.data(), shellVersion.data() + shellVersion.size(), major);
    const std::string shell = "GNOME Shell " + shellVersion;
    if (std::find(declared.begin(), declared.end(), major) != declared.end()) {
        return "L’extension d’OlvaneMac installée vient d’une version qui ne connaît pas " + shell +
               " : installez OlvaneMac à nouveau, puis rouvrez la session, pour qu’OlvaneMac voie "
               "toutes les applications.";
    }
    std::string standing = " n’est pas une des versions que connaît";
    if (!declared.empty() && major > declared.back()) {
        standing = " est plus récent que les versions que connaît";
    } else if (!declared.empty() && major > 0 && major < declared.front()) {
        standing = " est plus ancien que les versions que connaît";
    }
    return shell + standing + " l’extension d’OlvaneMac (" + listed(declared) +
           ") : GNOME ne la charge pas. OlvaneMac ne voit donc que les applications X11, et n’a "
           "d’icône dans la barre du haut qu’avec l’extension AppIndicator.";
}

}  // namespace

std::string gnomeExtensionAdvice(const platform::os::GnomeExtensionState& state,
                                 std::span<const int> declaredShells) {
    switch (state.kind) {
        case Kind::installedSinceLogin:
            return "L’extension d’OlvaneMac pour GNOME Shell est installée, mais GNOME ne charge "
                   "ses extensions qu’à l’ouverture de la session : fermez la session puis "
                   "rouvrez-la pour qu’OlvaneMac voie toutes les applications.";
        case Kind::disabled:
            return "L’extension d’OlvaneMac pour GNOME Shell est désactivée : activez « OlvaneMac "
                   "» "
                   "dans l’application Extensions pour qu’OlvaneMac voie toutes les applications.";
        case Kind::userExtensionsOff:
            return "Les extensions de GNOME Shell sont désactivées : OlvaneMac ne voit que les "
                   "applications X11. Réactivez les extensions dans l’application Extensions pour "
                   "qu’il les voie toutes.";
        case Kind::outOfDate:
            return outOfDateAdvice(state.shellVersion, declaredShells);
        case Kind::failed:
            return "L’extension d’OlvaneMac pour GNOME Shell a échoué : OlvaneMac ne voit que "
                   "les applications X11.";
        case Kind::running:
        case Kind::absent:
        case Kind::unknown:
            break;
    }
    return {};
}

}  // namespace olvane
