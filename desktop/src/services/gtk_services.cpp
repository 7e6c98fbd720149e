/*
 * Carries out the page's commands for dialogs, links, notifications, the window and restarting,
 * using GTK, GIO and libnotify. Handlers that take arguments check them first. Work for links,
 * notifications, the window and a restart is handed to the main thread and answered from there,
 * while a dialog is answered later, from its response signal. State that outlives a call, such as
 * the listener set or the launch line, sits behind shared pointers captured by the handlers.
 * Objects given to C code as callback data change owner at that point.
 */
#include "services/gtk_services.hpp"

#include <gtk/gtk.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "common/c_ownership.hpp"
#include "paths/app_data.hpp"
#include "services/dialog_folder.hpp"
#include "services/service_args.hpp"
#include "services/window_press.hpp"
#include "shell/application.hpp"
#include "shell/gtk_handles.hpp"

namespace velmarind::services {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The window "main": the application's first window.
GtkWindow* main_window() {
  GApplication* app = g_application_get_default();
  if (app == nullptr || !GTK_IS_APPLICATION(app)) return nullptr;
  GList* windows = gtk_application_get_windows(GTK_APPLICATION(app));
  // Null when no window is left: on_window_main_thread turns that into an error, while show_dialog
  // opens its dialog without a parent.
  return windows == nullptr ? nullptr : GTK_WINDOW(g_list_last(windows)->data);
}

// Owns one reference and drops it at the end of the scope. Do not copy one: both copies would drop
// the same reference.
template <typename T>
struct GObjectPtr {
  T* p;
  ~GObjectPtr() {
    if (p != nullptr) g_object_unref(p);
  }
};

// Consumes the error. The message is copied first because clearing the error frees it.
std::string take_error(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// ---- dialogs ---------------------------------------------------------------

struct DialogRequest {
  // The reference that gtk_file_chooser_native_new returned; on_dialog_response drops it.
  GtkFileChooserNative* native = nullptr;
  bridge::Respond respond;
  std::shared_ptr<acl::FsScope> scope;
  // Decides the answer's shape: an array when true, a single path when false. It is false for a
  // save, whatever the page asked.
  bool multiple = false;
};

// Missing or null filters mean none. A bad entry can leave earlier filters on the chooser, so a
// caller has to discard the chooser on failure, as show_dialog does.
Result<void> add_filters(GtkFileChooser* chooser, const json& args, std::string_view command) {
  if (!args.is_object() || !args.contains("filters") || args["filters"].is_null()) return {};
  const auto& filters = args["filters"];
  const auto bad = [&] {
    return fail("invalid args `filters` for command `" + std::string(command) +
                "`: expected a sequence of {name, extensions}");
  };
  if (!filters.is_array()) return bad();
  for (const auto& f : filters) {
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
        !f["extensions"].is_array()) {
      return bad();
    }
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f["name"].get_ref<const std::string&>().c_str());
    for (const auto& ext : f["extensions"]) {
      if (!ext.is_string()) {
        g_object_unref(filter);
        return bad();
      }
      gtk_file_filter_add_suffix(filter, ext.get_ref<const std::string&>().c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
    // The chooser holds its own reference by now, so the one from gtk_file_filter_new is dropped.
    g_object_unref(filter);
  }
  return {};
}

// Without a folder of its own the chooser would open in the working folder.
void set_start(GtkFileChooser* chooser, const std::optional<std::string>& default_path, bool saving) {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  const UserFolders folders{g_get_home_dir(), documents != nullptr ? std::optional<fs::path>(documents) : std::nullopt};
  const DialogStart start = dialog_start(default_path, saving, folders);
  GObjectPtr<GFile> dir{g_file_new_for_path(start.folder.c_str())};
  gtk_file_chooser_set_current_folder(chooser, dir.p, nullptr);
  // dialog_start gives a name only for a save, the one mode in which GTK expects a current name.
  if (!start.name.empty()) gtk_file_chooser_set_current_name(chooser, start.name.c_str());
}

// Ends one dialog: takes back the request that show_dialog released to the signal, so it must run
// once per request. A response other than accept answers null, and so does an accept that yields
// no usable path.
void on_dialog_response(GtkNativeDialog*, int response, gpointer data) {
  std::unique_ptr<DialogRequest> req(static_cast<DialogRequest*>(data));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(req->native);
  json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GObjectPtr<GListModel> files{gtk_file_chooser_get_files(chooser)};
    json picked = json::array();
    for (guint i = 0; files.p != nullptr && i < g_list_model_get_n_items(files.p); ++i) {
      GObjectPtr<GFile> file{G_FILE(g_list_model_get_item(files.p, i))};
      char* path = g_file_get_path(file.p);
      if (path == nullptr) continue;  // not a local file
      std::string text(path);
      g_free(path);
      // The path joins the scope before the page learns of it, so the page can use it at once. One
      // that the scope refuses is left out and the others still count.
      if (auto added = req->scope->add_picked(text); !added) continue;
      picked.push_back(text);
    }
    // With multiple set, even a single pick comes back as an array of one; without it the page
    // gets a bare string.
    if (!picked.empty()) answer = req->multiple ? picked : picked[0];
  }
  // Destroying the dialog does not release the creator's reference, so the unref has to follow.
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(req->native));
  g_object_unref(req->native);
  req->respond(std::move(answer));
}

// Serves both commands. Errors found before the dialog is shown are answered here; after that the
// answer comes from on_dialog_response.
void show_dialog(const bridge::ServiceCall& call, bridge::Respond respond, std::shared_ptr<acl::FsScope> scope,
                 bool saving) {
  const auto command = short_name(call.command);
  Args args(command, call.args);
  auto title = args.optional_text("title");
  if (!title) return respond(Error{title.error()});
  auto default_path = args.optional_text("defaultPath");
  if (!default_path) return respond(Error{default_path.error()});
  auto directory = args.flag("directory", false);
  if (!directory) return respond(Error{directory.error()});
  auto multiple = args.flag("multiple", false);
  if (!multiple) return respond(Error{multiple.error()});

  // A save ignores the directory flag.
  const GtkFileChooserAction action = saving ? GTK_FILE_CHOOSER_ACTION_SAVE
                                             : (directory.value() ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                  : GTK_FILE_CHOOSER_ACTION_OPEN);
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title.value() ? title.value()->c_str() : nullptr, main_window(), action, nullptr,
                                  nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  if (auto filters = add_filters(chooser, call.args, command); !filters) {
    g_object_unref(native);
    return respond(Error{filters.error()});
  }
  if (!saving) gtk_file_chooser_set_select_multiple(chooser, multiple.value());
  set_start(chooser, default_path.value(), saving);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);

  auto req = std::make_unique<DialogRequest>(DialogRequest{native, std::move(respond), std::move(scope),
                                                           !saving && multiple.value()});
  // Connected before the dialog is shown, so no response can be missed. From here the handler owns
  // the request.
  g_signal_connect(native, "response", G_CALLBACK(on_dialog_response), req.release());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

// ---- opener ----------------------------------------------------------------

constexpr const char* kLinkClickScript = R"JS((() => {
  // A primary click on a link meant for a new tab (target _blank, or with
  // Ctrl or Shift held, but not Meta or Alt) opens in the default browser.
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.target instanceof Element ? e.target.closest('a[href]') : null;
    if (!a || !(a.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    let url;
    try { url = new URL(a.href, location.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    e.preventDefault();
    const bridge = window.__KESTRIN_INTERNALS__;
    if (bridge) bridge.invoke('plugin:opener|open_url', { url: url.href }).catch(() => {});
  });
})();)JS";

// ---- notifications ---------------------------------------------------------

struct NotificationHub {
  bridge::EmitEvent emit;
  // Guards listeners and next_id. emit is set once before the handlers are registered and only
  // read afterwards, so it needs no lock.
  std::mutex mutex;
  std::set<std::uint64_t> listeners;
  std::uint64_t next_id = 1;

  bool listening() {
    std::lock_guard lock(mutex);
    return !listeners.empty();
  }
};

// What a tap needs, one per notification. The shared pointer keeps the hub alive for as long as
// the notification can call back.
struct Shown {
  std::shared_ptr<NotificationHub> hub;
  json extra;
};

void on_notification_action(NotifyNotification* n, char*, gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  // listening() has released the mutex by now, so emit runs unlocked and may lead to a listener
  // being added or removed. The event goes out once, however many ids are registered; with none,
  // the tap's data is dropped.
  if (shown->hub->listening()) shown->hub->emit(kNotificationActionEvent, json{{"extra", shown->extra}});
  // Closing leads to the "closed" signal, whose handler drops the reference. The Shown belongs to
  // the action and is not freed here.
  notify_notification_close(n, nullptr);
}

// ---- window ----------------------------------------------------------------

constexpr const char* kDragRegionScript = R"JS((() => {
  // Pressing an element marked data-kestrin-drag-region and moving moves the
  // window; a double press maximises or restores it. The move starts only
  // once the pointer moves: the window manager takes the pointer for a move,
  // and a move begun on the first press would swallow the second one.
  let pressed = false;
  const invoke = (cmd) => window.__KESTRIN_INTERNALS__?.invoke(cmd).catch(() => {});
  document.addEventListener('mousedown', (e) => {
    const el = e.target;
    pressed = false;
    if (e.button !== 0 || !(el instanceof Element) || !el.hasAttribute('data-kestrin-drag-region')) return;
    e.preventDefault();
    if (e.detail === 2) invoke('plugin:window|internal_toggle_maximize');
    else pressed = true;
  });
  document.addEventListener('mousemove', (e) => {
    if (!pressed) return;
    pressed = false;
    if (e.buttons & 1) invoke('plugin:window|start_dragging');
  });
  document.addEventListener('mouseup', () => { pressed = false; });
})();)JS";

// Looks the window up on the main thread, not when the request arrives, so a window closed in
// between gives an error instead of a stale pointer. What work returns is the answer.
void on_window_main_thread(bridge::Respond respond, std::function<Result<json>(GtkWindow*)> work) {
  shell::on_main_thread([respond = std::move(respond), work = std::move(work)] {
    GtkWindow* window = main_window();
    if (window == nullptr) return respond(fail("the window is gone"));
    respond(work(window));
  });
}

// ---- process ---------------------------------------------------------------

struct LaunchLine {
  std::string program;
  std::vector<std::string> args;
};

// Read at start: after an update the running image is gone from the folder,
// and the program to start again is the one now installed at the same path.
LaunchLine current_launch_line() {
  LaunchLine line;
  std::error_code ec;
  // A failed read leaves the program empty, and restart then reports an error instead of trying to
  // run it.
  line.program = fs::read_symlink("/proc/self/exe", ec).string();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  // Each argument ends with a null byte: "app", null, "--x", null gives "app" and "--x". After the
  // last null, start equals the size, so no empty argument is added at the end, while an empty one
  // in the middle is kept. A piece without a closing null runs to the end of the text.
  while (start < raw.size()) {
    const auto end = raw.find('\0', start);
    line.args.push_back(raw.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return line;
}

}  // namespace

void install_dialogs(bridge::Service& dialog, std::shared_ptr<acl::FsScope> scope) {
  dialog.on("open", [scope](const bridge::ServiceCall& call, bridge::Respond respond) {
    show_dialog(call, std::move(respond), scope, false);
  });
  dialog.on("save", [scope](const bridge::ServiceCall& call, bridge::Respond respond) {
    show_dialog(call, std::move(respond), scope, true);
  });
}

void install_opener(bridge::Service& opener, std::shared_ptr<const acl::OpenerScope> scope) {
  // The script's calls arrive at open_url like any other and pass the same scope check; its own
  // list of schemes only decides which clicks it takes over.
  opener.add_page_script(kLinkClickScript);
  opener.on("open_url", [scope](const bridge::ServiceCall& call, bridge::Respond respond) {
    Args args(short_name(call.command), call.args);
    auto url = args.text("url");
    if (!url) return respond(Error{url.error()});
    if (auto allowed = scope->check(url.value()); !allowed) return respond(Error{allowed.error()});
    shell::on_main_thread([respond = std::move(respond), u = std::move(url).value()] {
      GError* error = nullptr;
      // Success means that a program was launched for the address, not that the page has loaded.
      if (!g_app_info_launch_default_for_uri(u.c_str(), nullptr, &error)) {
        return respond(fail("failed to open " + u + ": " + take_error(error)));
      }
      respond(json(nullptr));
    });
  });
}

void install_notifications(bridge::Service& notification, bridge::EmitEvent emit) {
  auto hub = std::make_shared<NotificationHub>();
  hub->emit = std::move(emit);
  // Linux has no per-application permission for notifications.
  notification.on_sync("is_permission_granted", [](const json&) -> Result<json> { return json(true); });
  notification.on_sync("request_permission", [](const json&) -> Result<json> { return json("granted"); });

  notification.on("notify", [hub](const bridge::ServiceCall& call, bridge::Respond respond) {
    Args args(short_name(call.command), call.args);
    auto title = args.text("title");
    if (!title) return respond(Error{title.error()});
    auto body = args.optional_text("body");
    if (!body) return respond(Error{body.error()});
    auto extra = args.optional_object("extra");
    if (!extra) return respond(Error{extra.error()});
    shell::on_main_thread([hub, respond = std::move(respond), t = std::move(title).value(),
                           b = body.value().value_or(""), x = std::move(extra).value()] {
      // libnotify is set up with the first notification, not at start. A failure is answered, and
      // the next request tries again.
      if (!notify_is_initted() && !notify_init("velmarind")) return respond(fail("notifications are unavailable"));
      NotifyNotification* n = notify_notification_new(t.c_str(), b.empty() ? nullptr : b.c_str(), nullptr);
      notify_notification_set_hint(n, "desktop-entry", g_variant_new_string(paths::kBundleIdentifier));
      // The Shown passes to libnotify together with the function that destroys it, so it lives as
      // long as the action. "default" is the action that desktops invoke for a click on the
      // notification itself.
      notify_notification_add_action(n, "default", "velmarind", on_notification_action,
                                     release_to_c(std::make_unique<Shown>(Shown{hub, x})), destroy_from_c<Shown>);
      // The notification keeps itself alive until the server closes it.
      g_signal_connect(n, "closed", G_CALLBACK(+[](NotifyNotification* self, gpointer) { g_object_unref(self); }),
                       nullptr);
      GError* error = nullptr;
      if (!notify_notification_show(n, &error)) {
        // A notification that was never shown brings no "closed" signal, so its reference is
        // dropped here, which also frees the Shown.
        g_object_unref(n);
        return respond(fail("failed to show the notification: " + take_error(error)));
      }
      respond(json(nullptr));
    });
  });

  notification.on_sync("register_listener", [hub](const json& raw) -> Result<json> {
    Args args("register_listener", raw);
    if (auto event = args.text("event"); !event) return Error{event.error()};
    std::lock_guard lock(hub->mutex);
    // Ids count up from 1 and are not reused, so removing one twice fails the second time and
    // cannot hit a later listener.
    const auto id = hub->next_id++;
    hub->listeners.insert(id);
    return json(id);
  });
  notification.on_sync("remove_listener", [hub](const json& raw) -> Result<json> {
    Args args("remove_listener", raw);
    auto id = args.whole_number("id", 0xFFFFFFFFu, "u32");
    if (!id) return Error{id.error()};
    std::lock_guard lock(hub->mutex);
    if (hub->listeners.erase(id.value()) == 0) return fail("no notification listener " + std::to_string(id.value()));
    return json(nullptr);
  });
}

void install_window(bridge::Service& window) {
  // The script calls start_dragging and internal_toggle_maximize by name, so renaming either
  // command below means changing the script too.
  window.add_page_script(kDragRegionScript);
  window.on("set_focus", [](const bridge::ServiceCall&, bridge::Respond respond) {
    on_window_main_thread(std::move(respond), [](GtkWindow* w) -> Result<json> {
      gtk_window_unminimize(w);
      gtk_window_present(w);
      return json(nullptr);
    });
  });
  window.on("internal_toggle_maximize", [](const bridge::ServiceCall&, bridge::Respond respond) {
    on_window_main_thread(std::move(respond), [](GtkWindow* w) -> Result<json> {
      // Decides from the window's state when the work runs, so the page sends the same command for
      // both directions.
      if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
      else gtk_window_maximize(w);
      return json(nullptr);
    });
  });
  window.on("start_dragging", [](const bridge::ServiceCall&, bridge::Respond respond) {
    on_window_main_thread(std::move(respond), [](GtkWindow* w) -> Result<json> {
      // GTK ties a window move to a pointer press, and the page's call carries none, so the move
      // relies on the last press and can fail.
      if (auto moved = begin_move_from_last_press(w); !moved) return Error{moved.error()};
      return json(nullptr);
    });
  });
}

void install_process(bridge::Service& process) {
  auto line = std::make_shared<const LaunchLine>(current_launch_line());
  process.on("restart", [line](const bridge::ServiceCall&, bridge::Respond respond) {
    shell::on_main_thread([line, respond = std::move(respond)] {
      if (line->program.empty()) return respond(fail("restart failed: the program's path is unknown"));
      std::vector<char*> argv;
      // argv borrows the strings of line, which the lambda's shared pointer keeps alive. execv
      // does not change them, so casting const away is only for its signature.
      for (const auto& a : line->args) argv.push_back(const_cast<char*>(a.c_str()));
      // If no arguments could be read, the program's path serves as the first one. The null added
      // next marks the end of the list for execv.
      if (argv.empty()) argv.push_back(const_cast<char*>(line->program.c_str()));
      argv.push_back(nullptr);
      // The new image must find the data folder free, not find this one.
      shell::release_instance();
      ::execv(line->program.c_str(), argv.data());
      // Reached only when execv fails, since success replaces the process. The page therefore gets
      // an answer to restart only as an error.
      respond(fail("restart failed: " + std::generic_category().message(errno)));
    });
  });
}

}  // namespace velmarind::services
