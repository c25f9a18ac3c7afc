// A pointer and a keyboard of the tests' own on a wlroots compositor (Sway), through its
// virtual-pointer and virtual-keyboard protocols, one command a line on stdin, answered "ok" once
// the compositor has taken it (or "error …"):
//   move X Y        the pointer to X,Y in the compositor's layout
//   press, release  the left button pressed, released
//   type TEXT       TEXT typed on a US keyboard
// olvane-wlr-virtual-input WIDTH HEIGHT: the layout's size, which absolute moves are made in.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "support/UsKeys.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    const auto bind = [&](const wl_interface& kind) {
        return wl_registry_bind(registry, name, &kind, 1);
    };
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat) {
        globals.seat = static_cast<wl_seat*>(bind(wl_seat_interface));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            bind(zwlr_virtual_pointer_manager_v1_interface));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            bind(zwp_virtual_keyboard_manager_v1_interface));
    }
}

void withdrawn(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, withdrawn};

std::uint32_t now() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// A US keyboard's keymap handed to the compositor; false when xkbcommon cannot make one.
bool giveKeymap(zwp_virtual_keyboard_v1* keyboard) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr,
        xkb_keymap_unref);
    std::unique_ptr<char, decltype(&std::free)> text(
        keymap ? xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr,
        std::free);
    if (!text) {
        return false;
    }
    const std::size_t size = std::strlen(text.get()) + 1;
    const int fd = ::memfd_create("olvane-keymap", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, text.get(), size) != static_cast<ssize_t>(size)) {
        return false;
    }
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    ::close(fd);
    return true;
}

bool type(zwp_virtual_keyboard_v1* keyboard, std::string_view text) {
    return olvane::test::typeOnUsKeyboard(text, [keyboard](std::uint32_t code, bool down) {
        zwp_virtual_keyboard_v1_key(
            keyboard, now(), code,
            down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    });
}

struct Devices {
    zwlr_virtual_pointer_v1* pointer;
    zwp_virtual_keyboard_v1* keyboard;
    std::uint32_t width;
    std::uint32_t height;
};

// Carries one command out; false when it is none.
bool carryOut(const Devices& devices, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "type" && line.size() > command.size() + 1) {
        return type(devices.keyboard, std::string_view(line).substr(command.size() + 1));
    }
    if (command == "move") {
        double x = 0;
        double y = 0;
        if (!(words >> x >> y) || !(x >= 0 && x < devices.width) ||
            !(y >= 0 && y < devices.height)) {
            return false;
        }
        zwlr_virtual_pointer_v1_motion_absolute(
            devices.pointer, now(), static_cast<std::uint32_t>(std::lround(x)),
            static_cast<std::uint32_t>(std::lround(y)), devices.width, devices.height);
    } else if (command == "press" || command == "release") {
        zwlr_virtual_pointer_v1_button(devices.pointer, now(), BTN_LEFT,
                                       command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(devices.pointer);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Devices devices{};
    if (argc != 3 || !(std::istringstream(argv[1]) >> devices.width) ||
        !(std::istringstream(argv[2]) >> devices.height) || devices.width == 0 ||
        devices.height == 0) {
        std::cerr << "usage : olvane-wlr-virtual-input LARGEUR HAUTEUR\n";
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "pas de compositeur Wayland\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.pointers || !globals.keyboards) {
        std::cerr << "le compositeur n’offre ni pointeur ni clavier virtuel\n";
        return 1;
    }
    devices.pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.pointers, globals.seat);
    devices.keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards, globals.seat);
    if (!giveKeymap(devices.keyboard)) {
        std::cerr << "pas de disposition de clavier (xkbcommon)\n";
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const bool done = carryOut(devices, line);
        if (wl_display_roundtrip(display) < 0) {
            std::cout << "error connexion perdue" << std::endl;
            return 1;
        }
        std::cout << (done ? "ok" : "error commande inconnue") << std::endl;
    }
    zwp_virtual_keyboard_v1_destroy(devices.keyboard);
    zwlr_virtual_pointer_v1_destroy(devices.pointer);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
