// Stand-ins for the desktops on the session bus. "olvane-desktop-stand-in kwin VERSION [--loaded]
// [--effects DIR [--unsupported]]" is KWin: it states VERSION in its support information, answers
// the effect calls, and writes one line for each effect call and each kwinrc change notice. It
// knows the colour-blindness correction, and the scripted effects that have a folder in DIR at the
// moment it is asked, which it applies unless --unsupported. "olvane-desktop-stand-in
// gnome-shell" only owns GNOME Shell's name. "olvane-desktop-stand-in status-notifier-watcher"
// is a StatusNotifier tray with its host: it writes "item SERVICE" for each icon registered and
// "gone SERVICE" when its service leaves the bus, and, as a host would, takes commands on its
// standard input for the last item registered: "activate X Y" (writes "activated", or "refused"
// when the item did not answer), "pixmaps" (writes "pixmaps", then SIZE:FIRST-PIXEL for each
// image, the pixel as its ARGB32 bytes in hexadecimal), "menu" (writes "menu", then the number
// of entries of the menu the item names). Says "ready" once it owns its name; ends when its
// standard input closes.
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::string version;
std::set<std::string> loaded;
std::filesystem::path scriptedEffects;
bool scriptedSupported = true;

constexpr const char* kBuiltIn = "colorblindnesscorrection";

bool known(const std::string& name) {
    std::error_code ec;
    return name == kBuiltIn ||
           (!scriptedEffects.empty() && std::filesystem::is_directory(scriptedEffects / name, ec));
}

bool supported(const std::string& name) {
    return loaded.contains(name) || (known(name) && (name == kBuiltIn || scriptedSupported));
}

int supportInformation(sd_bus_message* call, void*, sd_bus_error*) {
    const std::string text =
        "KWin Support Information:\n\nVersion\n=======\nKWin version: " + version +
        "\nQt Version: 6.9.0\n";
    return sd_bus_reply_method_return(call, "s", text.c_str());
}

// Writes "<member> <effect>" and answers; loadEffect and isEffectLoaded answer a boolean.
int effectCall(sd_bus_message* call, void*, sd_bus_error*) {
    const char* name = nullptr;
    if (sd_bus_message_read(call, "s", &name) < 0) {
        return -EINVAL;
    }
    const std::string member = sd_bus_message_get_member(call);
    if (member == "isEffectLoaded") {
        return sd_bus_reply_method_return(call, "b", loaded.contains(name));
    }
    if (member == "isEffectSupported") {
        return sd_bus_reply_method_return(call, "b", supported(name));
    }
    std::cout << member << " " << name << std::endl;
    if (member == "loadEffect") {
        const bool added = supported(name) && loaded.insert(name).second;
        return sd_bus_reply_method_return(call, "b", added);
    }
    if (member == "unloadEffect") {
        loaded.erase(name);
    }
    return sd_bus_reply_method_return(call, "");
}

int configChanged(sd_bus_message* signal, void*, sd_bus_error*) {
    std::cout << "kwinrc changed:";
    if (sd_bus_message_enter_container(signal, 'a', "{saay}") < 0) {
        return 0;
    }
    while (sd_bus_message_enter_container(signal, 'e', "saay") > 0) {
        const char* group = nullptr;
        sd_bus_message_read(signal, "s", &group);
        std::cout << " " << group << ":";
        sd_bus_message_enter_container(signal, 'a', "ay");
        const char* separator = " ";
        const void* bytes = nullptr;
        size_t size = 0;
        while (sd_bus_message_read_array(signal, 'y', &bytes, &size) > 0) {
            std::cout << separator << std::string(static_cast<const char*>(bytes), size);
            separator = ",";
        }
        sd_bus_message_exit_container(signal);
        sd_bus_message_exit_container(signal);
    }
    std::cout << std::endl;
    return 0;
}

const sd_bus_vtable kKWin[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("supportInformation", "", "s", supportInformation, 0),
    SD_BUS_VTABLE_END,
};

int listOfEffects(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
    std::set<std::string> names{kBuiltIn};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scriptedEffects, ec)) {
        names.insert(entry.path().filename().string());
    }
    int status = sd_bus_message_open_container(reply, 'a', "s");
    for (const auto& name : names) {
        status = status < 0 ? status : sd_bus_message_append(reply, "s", name.c_str());
    }
    return status < 0 ? status : sd_bus_message_close_container(reply);
}

const sd_bus_vtable kEffects[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("listOfEffects", "as", listOfEffects, 0, 0),
    SD_BUS_METHOD("isEffectSupported", "s", "b", effectCall, 0),
    SD_BUS_METHOD("loadEffect", "s", "b", effectCall, 0),
    SD_BUS_METHOD("unloadEffect", "s", "", effectCall, 0),
    SD_BUS_METHOD("reconfigureEffect", "s", "", effectCall, 0),
    SD_BUS_METHOD("isEffectLoaded", "s", "b", effectCall, 0),
    SD_BUS_VTABLE_END,
};

int hostRegistered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
}

std::string lastItem;

int itemLeft(sd_bus_message* signal, void*, sd_bus_error*) {
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) >= 0 && newOwner &&
        !*newOwner) {
        std::cout << "gone " << name << std::endl;
    }
    return 0;
}

int registerItem(sd_bus_message* call, void*, sd_bus_error*) {
    const char* service = nullptr;
    if (sd_bus_message_read(call, "s", &service) < 0) {
        return -EINVAL;
    }
    lastItem = service;
    std::cout << "item " << service << std::endl;
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" + lastItem +
        "'";
    sd_bus_add_match(sd_bus_message_get_bus(call), nullptr, rule.c_str(), itemLeft, nullptr);
    return sd_bus_reply_method_return(call, "");
}

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItem = "org.kde.StatusNotifierItem";

void activate(sd_bus* bus, int x, int y) {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
    const bool answered = sd_bus_call_method(bus, lastItem.c_str(), kItemPath, kItem, "Activate",
                                             &error, nullptr, "ii", x, y) >= 0;
    sd_bus_error_free(&error);
    std::cout << (answered ? "activated" : "refused") << std::endl;
}

void pixmaps(sd_bus* bus) {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
    sd_bus_message* reply = nullptr;
    std::cout << "pixmaps";
    if (sd_bus_get_property(bus, lastItem.c_str(), kItemPath, kItem, "IconPixmap", &error, &reply,
                            "a(iiay)") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "(iiay)") >= 0) {
        int width = 0;
        int height = 0;
        while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
            const void* bytes = nullptr;
            size_t size = 0;
            sd_bus_message_read(reply, "ii", &width, &height);
            sd_bus_message_read_array(reply, 'y', &bytes, &size);
            char first[9] = "none";
            if (size >= 4) {
                const auto* b = static_cast<const unsigned char*>(bytes);
                std::snprintf(first, sizeof first, "%02x%02x%02x%02x", b[0], b[1], b[2], b[3]);
            }
            std::cout << " " << width << "x" << height << ":" << first;
            sd_bus_message_exit_container(reply);
        }
    }
    std::cout << std::endl;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
}

void menu(sd_bus* bus) {
    sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
    sd_bus_message* named = nullptr;
    const char* path = nullptr;
    sd_bus_message* layout = nullptr;
    std::cout << "menu";
    if (sd_bus_get_property(bus, lastItem.c_str(), kItemPath, kItem, "Menu", &error, &named, "o") >=
            0 &&
        sd_bus_message_read(named, "o", &path) >= 0 &&
        sd_bus_call_method(bus, lastItem.c_str(), path, "com.canonical.dbusmenu", "GetLayout",
                           &error, &layout, "iias", 0, -1, 0) >= 0) {
        std::uint32_t revision = 0;
        int id = -1;
        int entries = 0;
        sd_bus_message_read(layout, "u", &revision);
        sd_bus_message_enter_container(layout, 'r', "ia{sv}av");
        sd_bus_message_read(layout, "i", &id);
        sd_bus_message_skip(layout, "a{sv}");
        sd_bus_message_enter_container(layout, 'a', "v");
        while (sd_bus_message_skip(layout, "v") > 0) {
            ++entries;
        }
        std::cout << " " << entries;
    }
    std::cout << std::endl;
    sd_bus_message_unref(named);
    sd_bus_message_unref(layout);
    sd_bus_error_free(&error);
}

// One command of the standard input.
void command(sd_bus* bus, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "activate") {
        int x = 0;
        int y = 0;
        words >> x >> y;
        activate(bus, x, y);
    } else if (verb == "pixmaps") {
        pixmaps(bus);
    } else if (verb == "menu") {
        menu(bus);
    }
}

const sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", hostRegistered, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", registerItem, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

bool serveKWin(sd_bus* bus) {
    return sd_bus_add_object_vtable(bus, nullptr, "/KWin", "org.kde.KWin", kKWin, nullptr) >= 0 &&
           sd_bus_add_object_vtable(bus, nullptr, "/Effects", "org.kde.kwin.Effects", kEffects,
                                    nullptr) >= 0 &&
           sd_bus_match_signal(bus, nullptr, nullptr, "/kwinrc", "org.kde.kconfig.notify",
                               "ConfigChanged", configChanged, nullptr) >= 0;
}

int main(int argc, char** argv) {
    const bool kwin = argc >= 3 && std::string(argv[1]) == "kwin";
    const bool tray = argc == 2 && std::string(argv[1]) == "status-notifier-watcher";
    if (!kwin && !tray && !(argc == 2 && std::string(argv[1]) == "gnome-shell")) {
        return 2;
    }
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        return 1;
    }
    if (kwin) {
        version = argv[2];
        for (int i = 3; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--loaded") {
                loaded.insert(kBuiltIn);
            } else if (option == "--effects" && i + 1 < argc) {
                scriptedEffects = argv[++i];
            } else if (option == "--unsupported") {
                scriptedSupported = false;
            }
        }
        if (!serveKWin(bus)) {
            return 1;
        }
    }
    if (tray && sd_bus_add_object_vtable(bus, nullptr, "/StatusNotifierWatcher",
                                         "org.kde.StatusNotifierWatcher", kWatcher, nullptr) < 0) {
        return 1;
    }
    // The stand-in before this one may still be leaving the name.
    const char* name = kwin   ? "org.kde.KWin"
                       : tray ? "org.kde.StatusNotifierWatcher"
                              : "org.gnome.Shell";
    int named = -EEXIST;
    for (int attempt = 0; named == -EEXIST && attempt < 100; ++attempt) {
        named = sd_bus_request_name(bus, name, 0);
        if (named == -EEXIST) {
            ::usleep(20'000);
        }
    }
    if (named < 0) {
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string typed;
    for (;;) {
        while (sd_bus_process(bus, nullptr) > 0) {
        }
        pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                         {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            break;
        }
        if (fds[1].revents != 0) {
            char byte = 0;
            if (::read(STDIN_FILENO, &byte, 1) <= 0) {
                break;
            }
            if (byte != '\n') {
                typed += byte;
            } else if (tray) {
                command(bus, std::exchange(typed, {}));
            }
        }
    }
    sd_bus_flush_close_unref(bus);
    return 0;
}
