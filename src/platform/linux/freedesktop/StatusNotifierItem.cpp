#include "platform/linux/freedesktop/StatusNotifierItem.h"

#if OLVANE_HAVE_SYSTEMD
#include <systemd/sd-bus.h>
#endif

#include <algorithm>
#include <cstdint>

#include "platform/linux/freedesktop/AsyncBus.h"

namespace olvane::platform::os {

#if OLVANE_HAVE_SYSTEMD

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

// What the item's callbacks read: the item itself.
StatusNotifierItem& itemOf(void* data) {
    return *static_cast<StatusNotifierItem*>(data);
}

int appendString(sd_bus_message* reply, const char* text) {
    return sd_bus_message_append(reply, "s", text);
}

// A list of images as StatusNotifier hosts take them: width, height and ARGB32 bytes in network
// order.
int appendPixmaps(sd_bus_message* reply, const std::vector<StatusIconImage>& images) {
    int r = sd_bus_message_open_container(reply, 'a', "(iiay)");
    for (const auto& image : images) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(image.argb.size() * 4);
        for (const std::uint32_t pixel : image.argb) {
            for (const int shift : {24, 16, 8, 0}) {
                bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
            }
        }
        if (r >= 0) {
            r = sd_bus_message_open_container(reply, 'r', "iiay");
        }
        if (r >= 0) {
            r = sd_bus_message_append(reply, "ii", image.size, image.size);
        }
        if (r >= 0) {
            r = sd_bus_message_append_array(reply, 'y', bytes.data(), bytes.size());
        }
        if (r >= 0) {
            r = sd_bus_message_close_container(reply);
        }
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

int falseProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
}

int noWindow(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
             sd_bus_error*) {
    return sd_bus_message_append(reply, "i", 0);
}

int menuPath(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
             sd_bus_error*) {
    return sd_bus_message_append(reply, "o", kMenuPath);
}

}  // namespace

// The item's objects on its connection, and the callbacks that answer for it.
struct StatusNotifierItem::Served {
    Handle item;
    Handle menu;

    static int text(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                    void* data, sd_bus_error*);
    static int pixmap(sd_bus*, const char*, const char*, const char* property,
                      sd_bus_message* reply, void* data, sd_bus_error*);
    static int toolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                       void* data, sd_bus_error*);
    static int activate(sd_bus_message* call, void* data, sd_bus_error*);
    static int ignored(sd_bus_message* call, void*, sd_bus_error*);
    static const sd_bus_vtable* vtable();
};

int StatusNotifierItem::Served::text(sd_bus*, const char*, const char*, const char* property,
                                     sd_bus_message* reply, void* data, sd_bus_error*) {
    const std::string name = property;
    if (name == "Category") {
        return appendString(reply, "ApplicationStatus");
    }
    if (name == "Id") {
        return appendString(reply, "OlvaneMac");
    }
    if (name == "Title") {
        return appendString(reply, itemOf(data).name_.c_str());
    }
    if (name == "Status") {
        return appendString(reply, "Active");
    }
    return appendString(reply, "");
}

int StatusNotifierItem::Served::pixmap(sd_bus*, const char*, const char*, const char* property,
                                       sd_bus_message* reply, void* data, sd_bus_error*) {
    static const std::vector<StatusIconImage> none;
    const bool icon = std::string(property) == "IconPixmap";
    return appendPixmaps(reply, icon ? itemOf(data).images_ : none);
}

int StatusNotifierItem::Served::toolTip(sd_bus*, const char*, const char*, const char*,
                                        sd_bus_message* reply, void* data, sd_bus_error*) {
    const char* title = itemOf(data).name_.c_str();
    int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
    if (r >= 0) {
        r = sd_bus_message_append(reply, "s", "");
    }
    if (r >= 0) {
        r = appendPixmaps(reply, std::vector<StatusIconImage>{});
    }
    if (r >= 0) {
        r = sd_bus_message_append(reply, "ss", title, "");
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

int StatusNotifierItem::Served::activate(sd_bus_message* call, void* data, sd_bus_error*) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    const int r = sd_bus_message_read(call, "ii", &x, &y);
    if (r < 0) {
        return r;
    }
    const int replied = sd_bus_reply_method_return(call, "");
    itemOf(data).activated(x, y);
    return replied;
}

int StatusNotifierItem::Served::ignored(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "");
}

const sd_bus_vtable* StatusNotifierItem::Served::vtable() {
    static const sd_bus_vtable table[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Category", "s", text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Id", "s", text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Title", "s", text, 0, 0),
        SD_BUS_PROPERTY("Status", "s", text, 0, 0),
        SD_BUS_PROPERTY("WindowId", "i", noWindow, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("IconName", "s", text, 0, 0),
        SD_BUS_PROPERTY("IconPixmap", "a(iiay)", pixmap, 0, 0),
        SD_BUS_PROPERTY("OverlayIconName", "s", text, 0, 0),
        SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", pixmap, 0, 0),
        SD_BUS_PROPERTY("AttentionIconName", "s", text, 0, 0),
        SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", pixmap, 0, 0),
        SD_BUS_PROPERTY("AttentionMovieName", "s", text, 0, 0),
        SD_BUS_PROPERTY("IconThemePath", "s", text, 0, 0),
        SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", toolTip, 0, 0),
        SD_BUS_PROPERTY("ItemIsMenu", "b", falseProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_PROPERTY("Menu", "o", menuPath, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_METHOD("Activate", "ii", "", activate, 0),
        SD_BUS_METHOD("SecondaryActivate", "ii", "", ignored, 0),
        SD_BUS_METHOD("ContextMenu", "ii", "", ignored, 0),
        SD_BUS_METHOD("Scroll", "is", "", ignored, 0),
        SD_BUS_SIGNAL("NewTitle", "", 0),
        SD_BUS_SIGNAL("NewIcon", "", 0),
        SD_BUS_SIGNAL("NewToolTip", "", 0),
        SD_BUS_SIGNAL("NewStatus", "s", 0),
        SD_BUS_VTABLE_END,
    };
    return table;
}

namespace {

// The empty menu: a root without entries.
int menuLayout(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "u(ia{sv}av)", 1u, 0, 1, "children-display", "s",
                                      "submenu", 0);
}

int menuGroupProperties(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "a(ia{sv})", 0);
}

int menuEvent(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "");
}

int menuEventGroup(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "ai", 0);
}

int menuAboutToShow(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "b", 0);
}

int menuAboutToShowGroup(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "aiai", 0, 0);
}

int menuVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*) {
    return sd_bus_message_append(reply, "u", 3u);
}

int menuText(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
             sd_bus_error*) {
    return appendString(reply, std::string(property) == "Status" ? "normal" : "ltr");
}

int menuThemePath(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
    return sd_bus_message_append(reply, "as", 0);
}

const sd_bus_vtable kMenu[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", menuVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", menuText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", menuText, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", menuThemePath, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", menuLayout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", menuGroupProperties, 0),
    SD_BUS_METHOD("Event", "isvu", "", menuEvent, 0),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", menuEventGroup, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", menuAboutToShow, 0),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", menuAboutToShowGroup, 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

StatusNotifierItem::StatusNotifierItem(RunLoop& loop, SystemTray& host)
    : loop_(loop), host_(host) {}

StatusNotifierItem::~StatusNotifierItem() {
    hide();
}

void StatusNotifierItem::show(const std::vector<StatusIconImage>& images, const std::string& name) {
    const bool changed = images.size() != images_.size() || name != name_ ||
                         !std::equal(images.begin(), images.end(), images_.begin(),
                                     [](const auto& a, const auto& b) { return a.argb == b.argb; });
    images_ = images;
    name_ = name;
    if (!bus_) {
        publish();
        return;
    }
    if (changed) {
        for (const char* signal : {"NewIcon", "NewTitle", "NewToolTip"}) {
            sd_bus_emit_signal(bus_->get(), kItemPath, kItemInterface, signal, "");
        }
        bus_->flush();
    }
}

bool StatusNotifierItem::publish() {
    auto bus = AsyncBus::open(loop_);
    if (!bus) {
        return false;
    }
    auto served = std::make_unique<Served>();
    sd_bus_slot* item = nullptr;
    sd_bus_slot* menu = nullptr;
    if (sd_bus_add_object_vtable(bus->get(), &item, kItemPath, kItemInterface, Served::vtable(),
                                 this) < 0 ||
        sd_bus_add_object_vtable(bus->get(), &menu, kMenuPath, kMenuInterface, kMenu, nullptr) <
            0) {
        sd_bus_slot_unref(item);
        return false;
    }
    served->item = bus->keep(item);
    served->menu = bus->keep(menu);
    bus_ = std::move(bus);
    served_ = std::move(served);
    // A watcher that starts again knows no item.
    watcherOwner_ = bus_->watchOwner(kWatcher, [this](const std::string& owner) {
        if (!owner.empty()) {
            registerWithWatcher();
        }
    });
    lost_ = bus_->observeLoss([this] {
        // Not from within the connection's own handling.
        pendingHide_ = loop_.post([this] { hide(); });
    });
    registerWithWatcher();
    return true;
}

void StatusNotifierItem::registerWithWatcher() {
    registration_ = bus_->call(
        BusMethod{kWatcher, "/StatusNotifierWatcher", kWatcher, "RegisterStatusNotifierItem"},
        [](sd_bus_message*, const ComposedText&) {}, "s", bus_->uniqueName().c_str());
}

void StatusNotifierItem::hide() {
    registration_.cancel();
    watcherOwner_.cancel();
    lost_.cancel();
    pendingHide_.cancel();
    if (served_) {
        served_->item.cancel();
        served_->menu.cancel();
    }
    served_.reset();
    bus_.reset();
}

void StatusNotifierItem::activated(double x, double y) {
    // Hosts that know no place send the origin.
    const bool placed = x != 0 || y != 0;
    clicks_.emit(StatusIconClick{std::nullopt, placed ? std::optional(Point{x, y}) : std::nullopt});
}

#else

struct StatusNotifierItem::Served {};

StatusNotifierItem::StatusNotifierItem(RunLoop& loop, SystemTray& host)
    : loop_(loop), host_(host) {}

StatusNotifierItem::~StatusNotifierItem() = default;

void StatusNotifierItem::show(const std::vector<StatusIconImage>& images, const std::string& name) {
    images_ = images;
    name_ = name;
}

void StatusNotifierItem::hide() {}

bool StatusNotifierItem::publish() {
    return false;
}

void StatusNotifierItem::registerWithWatcher() {}

void StatusNotifierItem::activated(double, double) {}

#endif

}  // namespace olvane::platform::os
