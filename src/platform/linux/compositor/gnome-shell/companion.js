// OlvaneMac's companion inside GNOME Shell: it tells OlvaneMac, and OlvaneMac alone, about every
// window, closes one when asked, says where the pointer is while a fog is shown, and draws the
// fog OlvaneMac works out over the window it covers. It shows OlvaneMac's icon in the top bar and
// tells its clicks, and the presses elsewhere while OlvaneMac asks; it leaves the overview, which
// hides every window, before OlvaneMac shows one. It speaks only over a
// connection of their own on OlvaneMac's socket, to the user's own process running `program`
// (the OlvaneMac the extension was installed with), and keeps nothing once that connection
// closes. Both flavours of extension.js (legacy imports for GNOME 43-44, ES modules from 45) wrap
// this one body; it is given the modules it uses.
function makeOlvaneCompanion({
    Gio, GLib, Meta, Shell, Clutter, St, Cogl, GdkPixbuf, Main, PanelMenu, shellVersion, program,
}) {
    // OlvaneMac's name on the session bus only tells that it started.
    const NAME = 'so.olvane.mac';
    const SOCKET = GLib.build_filenamev([GLib.get_user_runtime_dir(), 'OlvaneMac', 'companion']);
    const PATH = '/so/olvane/mac/Companion';
    const IFACE = 'so.olvane.mac.Companion1';
    // OlvaneMac answers Requests within 15 s.
    const REQUESTS_TIMEOUT_MS = 30000;
    const CALL_TIMEOUT_MS = 5000;
    // Reports go at most once a frame; a slow safety poll catches a change no signal told.
    const REPORT_DELAY_MS = 16;
    const SAFETY_POLL_S = 10;
    // Tried again this often while not attached: a program that held the socket let it go.
    const RETRY_S = 2;
    // OlvaneMac sends a few tens of thousands of cells a fog at most, of a size a screen holds.
    const MAX_FOG_CELLS = 1 << 16;
    const MAX_CELL = 1024;
    // The icon: 16 points square, drawn for each scale; its role in the panel's status area.
    const ICON_ROLE = 'olvanemac';
    const ICON_POINTS = 16;
    const MAX_ICON_IMAGES = 8;
    const MAX_ICON_PIXELS = 256;
    const MAX_ICON_NAME = 64;
    // Longer than the overview takes to open and close again.
    const OVERVIEW_WAIT_MS = 2000;
    // What OlvaneMac is told of a failure, cut to fit a log line.
    const MAX_FAILURE_TEXT = 300;

    const TYPES = new Map([
        [Meta.WindowType.NORMAL, 'NORMAL'], [Meta.WindowType.DESKTOP, 'DESKTOP'],
        [Meta.WindowType.DOCK, 'DOCK'], [Meta.WindowType.DIALOG, 'DIALOG'],
        [Meta.WindowType.MODAL_DIALOG, 'DIALOG'], [Meta.WindowType.TOOLBAR, 'TOOLBAR'],
        [Meta.WindowType.MENU, 'MENU'], [Meta.WindowType.UTILITY, 'UTILITY'],
        [Meta.WindowType.SPLASHSCREEN, 'SPLASH'], [Meta.WindowType.DROPDOWN_MENU, 'DROPDOWN_MENU'],
        [Meta.WindowType.POPUP_MENU, 'POPUP_MENU'], [Meta.WindowType.TOOLTIP, 'TOOLTIP'],
        [Meta.WindowType.NOTIFICATION, 'NOTIFICATION'], [Meta.WindowType.COMBO, 'COMBO'],
        [Meta.WindowType.DND, 'DND'],
    ]);

    // An error in the companion is logged, and told to OlvaneMac; it never reaches the Shell.
    function guard(what, fn, request = false) {
        return (...args) => {
            try {
                return fn(...args);
            } catch (e) {
                logError(e, `OlvaneMac: ${request ? 'request ' : ''}${what}`);
                tellFailure(what, request, e);
                return undefined;
            }
        };
    }

    // A request's kind: its first member ("fog", "close"…).
    function kindOf(request) {
        const kind = request !== null && typeof request === 'object' ? Object.keys(request)[0] : '';
        return typeof kind === 'string' ? kind.slice(0, MAX_FAILURE_TEXT) : '';
    }

    // The area of the window's own content, without a server frame or a client's shadow
    // (GNOME 43's client rect of a client-decorated window is its buffer, shadow included).
    function contentRect(w) {
        if (w.get_client_content_rect)
            return w.get_client_content_rect();
        const frame = w.get_frame_rect();
        return w.decorated ? w.frame_rect_to_client_rect(frame) : frame;
    }

    // GNOME 43 tells an Xwayland window's X11 id only in its description ("0x60000c").
    function x11Id(w) {
        if (w.get_client_type() !== Meta.WindowClientType.X11)
            return 0;
        if (Number.isSafeInteger(w.xwindow) && w.xwindow > 0)
            return w.xwindow;
        const hex = /^0x([0-9a-f]+)/i.exec(w.get_description() ?? '');
        const id = hex ? Number.parseInt(hex[1], 16) : 0;
        return Number.isSafeInteger(id) && id > 0 && id < 2 ** 32 ? id : 0;
    }

    const cursorTracker = () => Meta.CursorTracker.get_for_display
        ? Meta.CursorTracker.get_for_display(global.display)
        : global.backend.get_cursor_tracker();
    // Runs `fn` once before the next frame is drawn.
    const beforeNextFrame = fn => Meta.later_add
        ? Meta.later_add(Meta.LaterType.BEFORE_REDRAW, fn)
        : global.compositor.get_laters().add(Meta.LaterType.BEFORE_REDRAW, fn);

    class Fog {
        constructor(id, window) {
            this.id = id;
            this.window = window;
            this.columns = 0;
            this.rows = 0;
            this.pixels = new Uint8Array(0);
            this.words = new Uint32Array(0);
            this.content = null;
            this.area = new Clutter.Actor({reactive: false, clip_to_allocation: true});
            this.grid = new Clutter.Actor({reactive: false});
            this.grid.set_content_scaling_filters(Clutter.ScalingFilter.LINEAR,
                Clutter.ScalingFilter.LINEAR);
            this.grid.set_content_gravity(Clutter.ContentGravity.RESIZE_FILL);
            this.area.add_child(this.grid);
            this.alive = true;
            // The window's actor takes its children along when it goes.
            this.area.connect('destroy', () => {
                this.alive = false;
            });
            window.get_compositor_private().add_child(this.area);
            this.sizeWatch = window.connect('size-changed', guard('fog', () => this.place()));
            this.place();
        }

        // Actors inside the window's actor count from its buffer's corner, in its surface's
        // units: a Wayland window on a doubled screen laid out in device pixels enlarges them.
        // The fog keeps to the stage's pixels.
        place() {
            if (!this.alive)
                return;
            const buffer = this.window.get_buffer_rect();
            const content = contentRect(this.window);
            const transform = this.window.get_compositor_private()?.get_child_transform?.();
            const enlarged = transform ? transform.get_x_scale() : 1;
            const scale = Number.isFinite(enlarged) && enlarged > 0 ? enlarged : 1;
            this.area.set_scale(1 / scale, 1 / scale);
            this.area.set_position((content.x - buffer.x) / scale, (content.y - buffer.y) / scale);
            this.area.set_size(content.width, content.height);
        }

        update({cells, cell, rect, pixels}) {
            if (!this.alive || !Array.isArray(cells) || !Array.isArray(rect) ||
                typeof pixels !== 'string')
                return;
            const [columns, rows] = cells;
            if (!(Number.isInteger(columns) && Number.isInteger(rows) && columns > 0 && rows > 0 &&
                  columns * rows <= MAX_FOG_CELLS && Number.isFinite(cell) && cell > 0 &&
                  cell <= MAX_CELL))
                return false;
            const [left, top, width, height] = rect;
            if (!([left, top, width, height].every(Number.isInteger) && left >= 0 && top >= 0 &&
                  width > 0 && height > 0 && left + width <= columns && top + height <= rows &&
                  pixels.length <= 4 * Math.ceil(width * height / 3)))
                return false;
            const alphas = GLib.base64_decode(pixels);
            if (alphas.length !== width * height)
                return false;
            if (columns !== this.columns || rows !== this.rows) {
                this.columns = columns;
                this.rows = rows;
                this.pixels = new Uint8Array(columns * rows * 4);
                this.words = new Uint32Array(this.pixels.buffer);
                this.content = St.ImageContent.new_with_preferred_size(columns, rows);
                this.grid.set_content(this.content);
            }
            this.place();
            this.grid.set_size(columns * cell, rows * cell);
            // Premultiplied white: each channel its alpha.
            for (let row = 0; row < height; row++) {
                const from = row * width;
                const to = (top + row) * columns + left;
                for (let column = 0; column < width; column++)
                    this.words[to + column] = alphas[from + column] * 0x01010101;
            }
            this.upload();
            return true;
        }

        // Up to 47, St.ImageContent is a Clutter.Image, whose set_bytes takes no CoglContext
        // (47's stage has a context all the same); from 48 on it is St's own, which takes the
        // stage's first.
        upload() {
            const bytes = new GLib.Bytes(this.pixels);
            const format = Cogl.PixelFormat.RGBA_8888_PRE;
            const stride = this.columns * 4;
            if (Clutter.Image && this.content instanceof Clutter.Image) {
                this.content.set_bytes(bytes, format, this.columns, this.rows, stride);
            } else {
                const cogl = global.stage.context.get_backend().get_cogl_context();
                this.content.set_bytes(cogl, bytes, format, this.columns, this.rows, stride);
            }
        }

        destroy() {
            this.window.disconnect(this.sizeWatch);
            if (this.alive)
                this.area.destroy();
        }
    }

    // The images OlvaneMac drew of its icon, each a pixbuf of its scale; null when they are not
    // what it would send.
    function iconOf(wanted) {
        if (wanted === null || typeof wanted !== 'object' || !Array.isArray(wanted.images) ||
            wanted.images.length < 1 || wanted.images.length > MAX_ICON_IMAGES)
            return null;
        const images = [];
        for (const {scale, size, rgba} of wanted.images.map(image => image ?? {})) {
            if (!(Number.isInteger(scale) && scale >= 1 && scale <= MAX_ICON_IMAGES &&
                  Number.isInteger(size) && size >= 1 && size <= MAX_ICON_PIXELS &&
                  typeof rgba === 'string' && rgba.length <= 4 * Math.ceil(size * size * 4 / 3)))
                return null;
            const bytes = GLib.base64_decode(rgba);
            if (bytes.length !== size * size * 4)
                return null;
            images.push({
                scale,
                pixbuf: GdkPixbuf.Pixbuf.new_from_bytes(new GLib.Bytes(bytes),
                    GdkPixbuf.Colorspace.RGB, true, 8, size, size, size * 4),
            });
        }
        images.sort((a, b) => a.scale - b.scale);
        const name = typeof wanted.name === 'string' ? wanted.name.slice(0, MAX_ICON_NAME) : '';
        return {name, images};
    }

    // The overview hides every window: what OlvaneMac shows for a click on its icon there comes
    // once it is gone, and with it the Shell's hold on the keyboard, which would take it back. A
    // hide asked while it still opens comes once it has opened; told anyway where the Shell keeps
    // it (a press with Ctrl).
    function leaveOverviewThen(then) {
        if (!Main.overview.visible) {
            then();
            return;
        }
        let hidden = 0;
        let wait = 0;
        const done = () => {
            if (!hidden)
                return;
            Main.overview.disconnect(hidden);
            if (wait)
                GLib.source_remove(wait);
            hidden = wait = 0;
            then();
        };
        hidden = Main.overview.connect('hidden', guard('overview', done));
        wait = GLib.timeout_add(GLib.PRIORITY_DEFAULT, OVERVIEW_WAIT_MS, guard('overview', () => {
            wait = 0;
            done();
            return GLib.SOURCE_REMOVE;
        }));
        Main.overview.hide();
    }

    // OlvaneMac's button in the top bar. A press of the first button on it, a touch or Return
    // or Space activates it; each activation and each move is told.
    class StatusIcon {
        constructor(onTell) {
            this.images = [];
            this.button = new PanelMenu.Button(0.5, '', true);
            this.icon = new St.Icon({icon_size: ICON_POINTS, style_class: 'system-status-icon'});
            this.button.add_child(this.icon);
            const activate = guard('icon', () => leaveOverviewThen(() => onTell(true)));
            this.button.connect('button-press-event', (actor, event) => {
                if (event.get_button() !== Clutter.BUTTON_PRIMARY)
                    return Clutter.EVENT_PROPAGATE;
                activate();
                return Clutter.EVENT_STOP;
            });
            this.button.connect('touch-event', (actor, event) => {
                if (event.type() === Clutter.EventType.TOUCH_BEGIN)
                    activate();
                return Clutter.EVENT_PROPAGATE;
            });
            this.button.connect('key-press-event', (actor, event) => {
                const key = event.get_key_symbol();
                if (key !== Clutter.KEY_Return && key !== Clutter.KEY_KP_Enter &&
                    key !== Clutter.KEY_space)
                    return Clutter.EVENT_PROPAGATE;
                activate();
                return Clutter.EVENT_STOP;
            });
            this.button.connect('notify::allocation', guard('icon', () => onTell(false)));
            this.themeContext = St.ThemeContext.get_for_stage(global.stage);
            this.scaleWatch = this.themeContext.connect('notify::scale-factor',
                guard('icon', () => this.pick()));
            // One left behind by a companion that failed to take it away.
            Main.panel.statusArea[ICON_ROLE]?.destroy();
            Main.panel.addToStatusArea(ICON_ROLE, this.button, 0, 'right');
        }

        update({name, images}) {
            this.images = images;
            this.button.accessible_name = name;
            this.pick();
        }

        // The image of the smallest scale at least the panel's, else the largest.
        pick() {
            const scale = this.themeContext.scale_factor;
            const image = this.images.find(i => i.scale >= scale) ?? this.images.at(-1);
            this.icon.gicon = image?.pixbuf ?? null;
        }

        // Null until the panel has laid the button out on screen.
        area() {
            if (!this.button.is_mapped())
                return null;
            const [x, y] = this.button.get_transformed_position();
            const [width, height] = this.button.get_transformed_size();
            const area = [x, y, width, height];
            return area.every(Number.isFinite) ? area : null;
        }

        contains(actor) {
            return actor !== null && this.button.contains(actor);
        }

        destroy() {
            this.themeContext.disconnect(this.scaleWatch);
            this.button.destroy();
        }
    }

    let watch = 0;
    let retrySource = 0;
    let connection = null;
    let connecting = null;
    let attached = false;
    let refusedPeer = false;
    let refusedRequest = false;
    let failuresTold = new Set();
    let cancellable = null;
    let signals = [];
    let windowSignals = new Map();
    let reportSource = 0;
    let safetySource = 0;
    let lastReport = '';
    let pointerWatch = 0;
    let pointerTold = false;
    let fogs = new Map();
    let statusIcon = null;
    let iconSource = 0;
    let lastIconArea = '';
    let pressWatch = 0;
    let lastPress = '';
    let x11Scaling = null;
    let x11ScalingWatch = 0;
    // The process of the OlvaneMac attached, whose own windows' presses it sees itself.
    let olvanePid = 0;

    function call(method, text, replyType, timeout, done) {
        const parameters = text === null ? null : new GLib.Variant('(s)', [text]);
        connection.call(null, PATH, IFACE, method, parameters,
            replyType ? new GLib.VariantType(replyType) : null, Gio.DBusCallFlags.NONE, timeout,
            cancellable, guard(method, (connection, result) => {
                let reply = null;
                try {
                    reply = connection.call_finish(result);
                } catch (e) {
                    if (!e.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                        done?.(null, e);
                    return;
                }
                done?.(reply, null);
            }));
    }

    // The stage's pixels to one of the user's points on the window's monitor: its scale where
    // the stage is laid out in device pixels (GNOME's default), else 1.
    function pointScaleOf(w, inDevicePixels) {
        const monitor = w.get_monitor();
        return inDevicePixels && monitor >= 0 ? global.display.get_monitor_scale(monitor) : 1;
    }

    // A stage laid out in logical pixels draws them through scaled views.
    function stageInDevicePixels() {
        return !(global.stage.peek_stage_views?.() ?? []).some(view => view.get_scale() !== 1);
    }

    // Xwayland's pixels per stage pixel: more than 1 where GNOME lays a scaled screen out in
    // points and lets Xwayland draw at a scale of its own (47 on). As mutter converts them for an
    // Xwayland window; without one, the scale mutter gives X11 programs, which is Xwayland's
    // where the stage is in points; undefined when neither tells.
    function xwaylandScaleOf(windows, inDevicePixels) {
        const w = windows.find(w => w.get_client_type() === Meta.WindowClientType.X11);
        if (w && !w.stage_to_protocol_rect)
            return 1;
        if (w) {
            const probe = w.get_frame_rect();
            probe.x = probe.y = 0;
            probe.width = probe.height = 1024;
            return w.stage_to_protocol_rect(probe).width / 1024;
        }
        if (inDevicePixels)
            return 1;
        const scale = x11Scaling?.get_cached_property('UiScalingFactor')?.unpack();
        return Number.isInteger(scale) && scale > 0 ? scale : undefined;
    }

    // Followed while attached: it changes with the monitors, after their windows' report.
    function followX11Scaling(on) {
        if (on && !x11Scaling) {
            Gio.DBusProxy.new_for_bus(Gio.BusType.SESSION, Gio.DBusProxyFlags.DO_NOT_AUTO_START,
                null, 'org.gnome.Mutter.X11', '/org/gnome/Mutter/X11', 'org.gnome.Mutter.X11',
                cancellable, guard('x11 scaling', (source, result) => {
                    let proxy = null;
                    try {
                        proxy = Gio.DBusProxy.new_for_bus_finish(result);
                    } catch (e) {
                        return;
                    }
                    if (!attached)
                        return;
                    x11Scaling = proxy;
                    x11ScalingWatch = proxy.connect('g-properties-changed',
                        guard('x11 scaling', reportSoon));
                    reportSoon();
                }));
        } else if (!on && x11Scaling) {
            x11Scaling.disconnect(x11ScalingWatch);
            x11Scaling = null;
        }
    }

    function describe(w, tracker, inDevicePixels) {
        const app = tracker.get_window_app(w);
        let desktop = app?.get_id() ?? '';
        const real = desktop !== '' && !desktop.startsWith('window:');
        desktop = real ? desktop.replace(/\.desktop$/, '') : '';
        const workspace = global.workspace_manager.get_active_workspace();
        return {
            id: String(w.get_id()),
            x11: x11Id(w),
            pid: Math.max(0, w.get_pid()),
            desktop,
            name: real ? app.get_name() ?? '' : '',
            gtk: w.get_gtk_application_id() ?? '',
            class: w.get_wm_class() ?? '',
            instance: w.get_wm_class_instance() ?? '',
            type: TYPES.get(w.get_window_type()) ?? 'NORMAL',
            above: w.is_above(),
            client: (r => [r.x, r.y, r.width, r.height])(contentRect(w)),
            frame: (r => [r.x, r.y, r.width, r.height])(w.get_frame_rect()),
            scale: pointScaleOf(w, inDevicePixels),
            shown: !w.minimized && w.showing_on_its_workspace() &&
                (w.is_on_all_workspaces() || w.located_on_workspace(workspace)),
        };
    }

    function listWindows() {
        const windows = global.get_window_actors().map(a => a.meta_window)
            .filter(w => w && !w.is_override_redirect() && TYPES.has(w.get_window_type()));
        return global.display.sort_windows_by_stacking(windows).reverse();
    }

    function report() {
        reportSource = 0;
        if (!attached)
            return GLib.SOURCE_REMOVE;
        const tracker = Shell.WindowTracker.get_default();
        const focus = global.display.focus_window;
        const inDevicePixels = stageInDevicePixels();
        const windows = listWindows();
        const text = JSON.stringify({
            focus: focus ? String(focus.get_id()) : null,
            xwaylandScale: xwaylandScaleOf(windows, inDevicePixels),
            windows: windows.map(w => describe(w, tracker, inDevicePixels)),
        });
        if (text !== lastReport) {
            lastReport = text;
            call('Report', text, null, CALL_TIMEOUT_MS, null);
        }
        // The top bar moves with the monitors.
        tellIcon(false);
        return GLib.SOURCE_REMOVE;
    }

    function reportSoon() {
        if (!reportSource)
            reportSource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, REPORT_DELAY_MS,
                guard('report', report));
    }

    function followWindow(w) {
        if (windowSignals.has(w))
            return;
        const changed = guard('window', reportSoon);
        windowSignals.set(w, ['position-changed', 'size-changed', 'notify::minimized',
            'workspace-changed', 'notify::above', 'notify::wm-class', 'notify::gtk-application-id']
            .map(signal => w.connect(signal, changed)).concat(
            w.connect('unmanaged', guard('window', () => {
                forgetWindow(w);
                reportSoon();
            })),
            // Set by each press (and key) on the window, native or Xwayland alike, which the
            // Shell's stage never sees.
            w.connect('notify::user-time', guard('press', () => {
                const event = Clutter.get_current_event();
                if (event && w.get_pid() !== olvanePid)
                    pressed(event);
            }))));
    }

    function forgetWindow(w) {
        for (const id of windowSignals.get(w) ?? [])
            w.disconnect(id);
        windowSignals.delete(w);
        for (const [id, fog] of fogs) {
            if (fog.window === w) {
                fog.destroy();
                fogs.delete(id);
            }
        }
    }

    function startReporting() {
        const changed = guard('display', reportSoon);
        const display = global.display;
        const workspaces = global.workspace_manager;
        const monitors = global.backend?.get_monitor_manager?.() ?? Meta.MonitorManager.get();
        signals = [
            [display, display.connect('notify::focus-window', changed)],
            [display, display.connect('restacked', changed)],
            [display, display.connect('window-created', guard('window', (d, w) => {
                followWindow(w);
                reportSoon();
            }))],
            [workspaces, workspaces.connect('active-workspace-changed', changed)],
            [monitors, monitors.connect('monitors-changed', changed)],
        ];
        for (const w of global.display.list_all_windows())
            followWindow(w);
        followX11Scaling(true);
        safetySource = GLib.timeout_add_seconds(GLib.PRIORITY_LOW, SAFETY_POLL_S,
            guard('poll', () => {
                reportSoon();
                return GLib.SOURCE_CONTINUE;
            }));
        lastReport = '';
        reportSoon();
        askRequests();
    }

    function windowWithId(id) {
        return typeof id === 'string'
            ? global.display.list_all_windows().find(w => String(w.get_id()) === id) : undefined;
    }

    // Told once a frame at most.
    function pointerMoved() {
        if (pointerTold)
            return;
        pointerTold = true;
        beforeNextFrame(guard('pointer', () => {
            pointerTold = false;
            const [x, y] = global.get_pointer();
            if (attached && pointerWatch)
                call('Pointer', JSON.stringify([x, y]), null, CALL_TIMEOUT_MS, null);
            return GLib.SOURCE_REMOVE;
        }));
    }

    function followPointer(on) {
        const tracker = cursorTracker();
        if (on && !pointerWatch) {
            pointerWatch = tracker.connect('position-invalidated', guard('pointer', pointerMoved));
            pointerMoved();
        } else if (!on && pointerWatch) {
            tracker.disconnect(pointerWatch);
            pointerWatch = 0;
        }
    }

    // Where the icon stands, told when it moved or was activated.
    function tellIcon(activated) {
        const placed = attached ? statusIcon?.area() : null;
        if (!placed)
            return;
        const area = JSON.stringify(placed);
        if (!activated && area === lastIconArea)
            return;
        lastIconArea = area;
        call('Icon', `{"area": ${area}, "activated": ${activated}}`, null, CALL_TIMEOUT_MS, null);
    }

    // Told once the panel has laid the icon out.
    function tellIconSoon() {
        if (!iconSource)
            iconSource = GLib.timeout_add(GLib.PRIORITY_DEFAULT, REPORT_DELAY_MS,
                guard('icon', () => {
                    iconSource = 0;
                    tellIcon(false);
                    return GLib.SOURCE_REMOVE;
                }));
    }

    function showIcon(wanted) {
        const icon = iconOf(wanted);
        if (!icon)
            return false;
        if (!statusIcon) {
            statusIcon = new StatusIcon(activated => activated ? tellIcon(true) : tellIconSoon());
            lastIconArea = '';
        }
        statusIcon.update(icon);
        tellIconSoon();
        return true;
    }

    function removeIcon() {
        statusIcon?.destroy();
        statusIcon = null;
        if (iconSource)
            GLib.source_remove(iconSource);
        iconSource = 0;
    }

    // A press of the first or third button: told once, wherever the Shell saw it first.
    function pressed(event) {
        if (!pressWatch || event.type() !== Clutter.EventType.BUTTON_PRESS)
            return;
        const button = event.get_button();
        if (button !== Clutter.BUTTON_PRIMARY && button !== Clutter.BUTTON_SECONDARY)
            return;
        const [x, y] = event.get_coords();
        const press = `${event.get_time()} ${x} ${y}`;
        if (press === lastPress)
            return;
        lastPress = press;
        call('Pressed', JSON.stringify({at: [x, y], button}), null, CALL_TIMEOUT_MS, null);
    }

    // The presses on the Shell's own actors (the top bar, the desktop); those on windows come
    // through the windows' user time.
    function followPresses(on) {
        if (on && !pressWatch) {
            pressWatch = global.stage.connect('captured-event', guard('press', (stage, event) => {
                const actor = global.stage.get_event_actor?.(event) ?? event.get_source?.();
                if (!statusIcon?.contains(actor ?? null))
                    pressed(event);
                return Clutter.EVENT_PROPAGATE;
            }));
        } else if (!on && pressWatch) {
            global.stage.disconnect(pressWatch);
            pressWatch = 0;
        }
    }

    // Told once for each request kind or task an attachment: OlvaneMac's log then says why,
    // say, no fog shows.
    function tellFailure(what, request, error) {
        const told = `${request} ${what}`;
        if (!attached || failuresTold.has(told))
            return;
        failuresTold.add(told);
        try {
            // The innermost frame, its file by name only: the path holds the user's.
            const at = String(error?.stack ?? '').split('\n')[0].replace(/@.*\//, '@');
            call('Failed', JSON.stringify({
                what, request, error: String(error).slice(0, MAX_FAILURE_TEXT),
                at: at.slice(0, MAX_FAILURE_TEXT),
            }), null, CALL_TIMEOUT_MS, null);
        } catch (e) {
            logError(e, 'OlvaneMac: failure not told');
        }
    }

    // Said once an attachment: a request OlvaneMac would not make.
    function refuse(request) {
        if (!refusedRequest) {
            refusedRequest = true;
            log(`OlvaneMac: request refused: ${JSON.stringify(request).slice(0, 200)}`);
        }
    }

    // A new fog covers a window that exists and has none yet.
    function newFog(fog) {
        const window = windowWithId(fog.window);
        if (!window?.get_compositor_private() ||
            [...fogs.values()].some(shown => shown.window === window))
            return null;
        const shown = new Fog(fog.id, window);
        fogs.set(fog.id, shown);
        return shown;
    }

    function carryOut(request) {
        if (request === null || typeof request !== 'object') {
            refuse(request);
        } else if ('close' in request) {
            const window = windowWithId(request.close);
            if (window)
                window.delete(global.get_current_time());
            else
                refuse(request);
        } else if ('pointer' in request) {
            followPointer(request.pointer === true);
        } else if ('fog' in request) {
            const fog = request.fog;
            const shown = Number.isInteger(fog?.id) ? fogs.get(fog.id) ?? newFog(fog) : null;
            if (!shown?.update(fog)) {
                if (shown && !shown.columns) {
                    shown.destroy();
                    fogs.delete(fog.id);
                }
                refuse(request);
            }
        } else if ('unfog' in request) {
            fogs.get(request.unfog)?.destroy();
            fogs.delete(request.unfog);
        } else if ('icon' in request) {
            if (request.icon === null)
                removeIcon();
            else if (!showIcon(request.icon))
                refuse(request);
        } else if ('presses' in request) {
            followPresses(request.presses === true);
        } else if (request.overview === false) {
            // Its menus show over it; OlvaneMac's windows only once it is gone.
            Main.overview.hide();
        } else {
            refuse(request);
        }
    }

    function askRequests() {
        call('Requests', null, '(s)', REQUESTS_TIMEOUT_MS, (reply, error) => {
            if (!attached)
                return;
            if (error) {
                // OlvaneMac busy or gone: the connection's end ends everything.
                GLib.timeout_add_seconds(GLib.PRIORITY_DEFAULT, 1, guard('requests', () => {
                    if (attached)
                        askRequests();
                    return GLib.SOURCE_REMOVE;
                }));
                return;
            }
            const [text] = reply.deepUnpack();
            let requests = [];
            try {
                requests = JSON.parse(text);
            } catch (e) {
                logError(e, 'OlvaneMac: requests');
            }
            if (Array.isArray(requests))
                requests.forEach(request => guard(kindOf(request), carryOut, true)(request));
            askRequests();
        });
    }

    // The user's own process, running the OlvaneMac this extension belongs to; one started
    // before an install replaced that file runs it as deleted until it restarts.
    function isOlvaneMac(socket) {
        try {
            const peer = socket.get_credentials();
            const pid = peer.get_unix_pid();
            const exe = GLib.file_read_link(`/proc/${pid}/exe`);
            if (peer.get_unix_user() !== new Gio.Credentials().get_unix_user() ||
                (exe !== program && exe !== `${program} (deleted)`))
                return false;
            olvanePid = pid;
            return true;
        } catch (e) {
            return false;
        }
    }

    // Nothing is sent before the listener is known to be OlvaneMac.
    function connect() {
        if (connection || connecting)
            return;
        connecting = new Gio.Cancellable();
        const done = () => {
            connecting = null;
        };
        new Gio.SocketClient().connect_async(Gio.UnixSocketAddress.new(SOCKET), connecting,
            guard('connect', (client, result) => {
                let stream = null;
                try {
                    stream = client.connect_finish(result);
                } catch (e) {
                    done();
                    return;
                }
                if (!isOlvaneMac(stream.get_socket())) {
                    if (!refusedPeer)
                        log(`OlvaneMac: ${SOCKET} is held by a program other than ${program}`);
                    refusedPeer = true;
                    stream.close(null);
                    done();
                    return;
                }
                Gio.DBusConnection.new(stream, null,
                    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT, null, connecting,
                    guard('connect', (source, made) => {
                        done();
                        try {
                            connection = Gio.DBusConnection.new_finish(made);
                        } catch (e) {
                            return;
                        }
                        connection.connect('closed', guard('closed', () => detach()));
                        attach();
                    }));
            }));
    }

    function attach() {
        cancellable = new Gio.Cancellable();
        const about = JSON.stringify({compositor: 'gnome-shell', version: shellVersion, protocol: 4});
        call('Attach', about, '(s)', CALL_TIMEOUT_MS, (reply, error) => {
            if (error) {
                if (!refusedPeer)
                    log(`OlvaneMac: not attached (${error.message})`);
                refusedPeer = true;
                detach();
                return;
            }
            attached = true;
            refusedRequest = false;
            failuresTold = new Set();
            startReporting();
        });
    }

    // Everything OlvaneMac was given or asked for goes with it.
    function detach() {
        cancellable?.cancel();
        cancellable = null;
        attached = false;
        const closing = connection;
        connection = null;
        closing?.close(null, null);
        for (const [object, id] of signals)
            object.disconnect(id);
        signals = [];
        for (const w of [...windowSignals.keys()])
            forgetWindow(w);
        for (const fog of fogs.values())
            fog.destroy();
        fogs.clear();
        followPointer(false);
        followPresses(false);
        followX11Scaling(false);
        removeIcon();
        for (const source of [reportSource, safetySource]) {
            if (source)
                GLib.source_remove(source);
        }
        reportSource = safetySource = 0;
        lastReport = '';
    }

    return {
        enable() {
            watch = Gio.bus_watch_name(Gio.BusType.SESSION, NAME, Gio.BusNameWatcherFlags.NONE,
                guard('name', () => connect()), null);
            retrySource = GLib.timeout_add_seconds(GLib.PRIORITY_LOW, RETRY_S, guard('retry', () => {
                connect();
                return GLib.SOURCE_CONTINUE;
            }));
            connect();
        },
        disable() {
            // OlvaneMac learns the companion stopped before the connection closes.
            if (attached)
                connection.call(null, PATH, IFACE, 'Detach', null, null, Gio.DBusCallFlags.NONE,
                    CALL_TIMEOUT_MS, null, null);
            connecting?.cancel();
            connecting = null;
            const leaving = connection;
            connection = null;
            detach();
            leaving?.flush(null, () => leaving.close(null, null));
            if (retrySource)
                GLib.source_remove(retrySource);
            if (watch)
                Gio.bus_unwatch_name(watch);
            watch = retrySource = 0;
            refusedPeer = false;
        },
    };
}
