#include "platform/linux/sway/SwayTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Json.h"

namespace olvane::platform::os {
namespace {

// Beyond any desktop.
constexpr double kMaxCoordinate = 1'000'000;
constexpr double kMaxScale = 16;

// Where a window stands in the drawing order of its output, front first.
enum class Layer { fullScreen, floating, tiled, outOfSight };

struct Placed {
    Layer layer;
    // Among the floating windows: later ones lie on top.
    int floatingOrder;
    CompositorWindow window;
};

std::optional<double> number(const Json& object, const char* key) {
    const auto value = json::numberMember(object, key);
    return value && std::isfinite(*value) && std::abs(*value) <= kMaxCoordinate ? value
                                                                                : std::nullopt;
}

std::optional<Rect> rectMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_object()) {
        return std::nullopt;
    }
    const auto x = number(*found, "x");
    const auto y = number(*found, "y");
    const auto width = number(*found, "width");
    const auto height = number(*found, "height");
    if (!x || !y || !width || !height || *width < 0 || *height < 0) {
        return std::nullopt;
    }
    return Rect{*x, *y, *width, *height};
}

template <typename Integer>
std::optional<Integer> wholeMember(const Json& object, const char* key) {
    const auto value = json::numberMember(object, key);
    if (!value || *value < 0 || *value > double(std::numeric_limits<Integer>::max()) ||
        std::floor(*value) != *value) {
        return std::nullopt;
    }
    return static_cast<Integer>(*value);
}

const Json* children(const Json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_array() ? &*found : nullptr;
}

// A view's window: its client area is the view's rect inside the container's; the title bar
// right above the container belongs to its frame.
std::optional<CompositorWindow> windowOf(const Json& node, double scale) {
    const auto id = wholeMember<std::uint64_t>(node, "id");
    const auto pid = wholeMember<pid_t>(node, "pid");
    const auto rect = rectMember(node, "rect");
    const auto inner = rectMember(node, "window_rect");
    if (!id || !pid || !rect || !inner) {
        return std::nullopt;
    }
    CompositorWindow window;
    window.id = std::to_string(*id);
    if (*pid > 0) {
        window.pid = *pid;
    }
    window.client = {rect->x + inner->x, rect->y + inner->y, inner->width, inner->height};
    window.frame = *rect;
    if (const auto title = rectMember(node, "deco_rect");
        title && title->height > 0 && title->width == rect->width) {
        window.frame.y -= title->height;
        window.frame.height += title->height;
    }
    window.pointScale = scale;
    window.shown = json::boolMember(node, "visible").value_or(false);
    if (json::stringMember(node, "shell") == "xwayland") {
        window.x11 = wholeMember<std::uint32_t>(node, "window").value_or(0);
        if (const auto found = node.find("window_properties");
            found != node.end() && found->is_object()) {
            window.names.windowClass = json::stringMember(*found, "class").value_or("");
            window.names.instance = json::stringMember(*found, "instance").value_or("");
        }
        if (window.x11 == 0) {
            return std::nullopt;
        }
    } else {
        window.names.windowClass = json::stringMember(node, "app_id").value_or("");
    }
    return window;
}

class TreeWalk {
  public:
    std::vector<Placed> placed;
    std::optional<std::string> focus;

    void output(const Json& node) {
        const auto scale = json::numberMember(node, "scale");
        scale_ = scale && *scale > 0 && *scale <= kMaxScale ? *scale : 1;
        const auto shownWorkspace = json::stringMember(node, "current_workspace");
        forEachChild(node, "nodes", [&](const Json& workspace) {
            inSight_ = shownWorkspace && json::stringMember(workspace, "name") == shownWorkspace;
            forEachChild(workspace, "nodes", [&](const Json& child) { container(child, false); });
            forEachChild(workspace, "floating_nodes", [&](const Json& child) {
                ++floatingOrder_;
                container(child, true);
            });
        });
    }

  private:
    template <typename Visit>
    static void forEachChild(const Json& node, const char* key, Visit visit) {
        if (const auto* list = children(node, key)) {
            for (const auto& child : *list) {
                if (child.is_object()) {
                    visit(child);
                }
            }
        }
    }

    void container(const Json& node, bool floating) {
        if (node.contains("pid")) {
            view(node, floating);
        }
        forEachChild(node, "nodes", [&](const Json& child) { container(child, floating); });
        forEachChild(node, "floating_nodes", [&](const Json& child) { container(child, true); });
    }

    void view(const Json& node, bool floating) {
        auto window = windowOf(node, scale_);
        if (!window) {
            return;
        }
        if (json::boolMember(node, "focused").value_or(false)) {
            focus = window->id;
        }
        const bool fullScreen = json::numberMember(node, "fullscreen_mode").value_or(0) != 0;
        const Layer layer = !inSight_    ? Layer::outOfSight
                            : fullScreen ? Layer::fullScreen
                            : floating   ? Layer::floating
                                         : Layer::tiled;
        placed.push_back({layer, floatingOrder_, std::move(*window)});
    }

    double scale_ = 1;
    bool inSight_ = false;
    int floatingOrder_ = 0;
};

}  // namespace

std::optional<CompanionReport> reportOfSwayTree(std::string_view tree, ComposedText& error) {
    const auto root = json::parseObject(tree);
    const auto* outputs = root ? children(*root, "nodes") : nullptr;
    if (!outputs) {
        error = "l’arbre de sway n’est pas un objet JSON aux sorties listées";
        return std::nullopt;
    }
    TreeWalk walk;
    for (const auto& output : *outputs) {
        // Sway's own output holds the scratchpad, whose windows show nowhere.
        if (output.is_object() && json::stringMember(output, "name") != "__i3") {
            walk.output(output);
        }
    }
    if (walk.placed.size() > kMaxReportedWindows) {
        error = "l’arbre de sway compte trop de fenêtres";
        return std::nullopt;
    }
    std::stable_sort(walk.placed.begin(), walk.placed.end(), [](const auto& a, const auto& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.layer == Layer::floating && a.floatingOrder > b.floatingOrder;
    });
    CompanionReport report;
    for (auto& placed : walk.placed) {
        report.windows.push_back(std::move(placed.window));
    }
    report.focus = std::move(walk.focus);
    return report;
}

std::optional<std::string> swayVersion(std::string_view reply) {
    const auto version = json::parseObject(reply, 4);
    auto text = version ? json::stringMember(*version, "human_readable") : std::nullopt;
    if (!text || text->empty()) {
        return std::nullopt;
    }
    // "1.10.1" or "1.7-6 (…)": the version, not how it was built.
    return text->substr(0, text->find_first_of(" -"));
}

}  // namespace olvane::platform::os
