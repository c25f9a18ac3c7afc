#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace olvane::test {

// The key that types a letter on a US keyboard (an evdev code), and whether Shift is held.
struct UsKey {
    std::uint32_t code;
    bool shifted;
};

inline std::optional<UsKey> usKeyOf(char letter) {
    static constexpr std::string_view rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                                "\\zxcvbnm,./"};
    static constexpr std::string_view shiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}",
                                                       "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static constexpr std::uint32_t firstCodes[] = {KEY_1, KEY_Q, KEY_A, KEY_BACKSLASH};
    if (letter == ' ') {
        return UsKey{KEY_SPACE, false};
    }
    if (letter == '\n') {
        return UsKey{KEY_ENTER, false};
    }
    for (int row = 0; row < 4; ++row) {
        // The fourth row starts with the backslash, then jumps to Z.
        const auto codeAt = [&](std::size_t at) {
            return row == 3 && at > 0 ? KEY_Z + std::uint32_t(at) - 1
                                      : firstCodes[row] + std::uint32_t(at);
        };
        if (const auto at = rows[row].find(letter); at != std::string_view::npos) {
            return UsKey{codeAt(at), false};
        }
        if (const auto at = shiftedRows[row].find(letter); at != std::string_view::npos) {
            return UsKey{codeAt(at), true};
        }
    }
    return std::nullopt;
}

// Types `text` key by key, Shift held around a shifted letter: `key(code, down)` presses or
// releases one key. False at the first letter no key types (those before it were typed).
template <typename Key>
bool typeOnUsKeyboard(std::string_view text, Key key) {
    for (const char letter : text) {
        const auto typed = usKeyOf(letter);
        if (!typed) {
            return false;
        }
        if (typed->shifted) {
            key(KEY_LEFTSHIFT, true);
        }
        key(typed->code, true);
        key(typed->code, false);
        if (typed->shifted) {
            key(KEY_LEFTSHIFT, false);
        }
    }
    return true;
}

}  // namespace olvane::test
