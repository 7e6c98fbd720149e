/*
 * Decides whether a request for a platform-service command may go ahead. The authorize check
 * combines two independent tests, the page's origin and a lookup of the window and command in a
 * fixed table, and refuses unless both pass. A separate mapping names the kind of argument check
 * that a command also needs. The table is a compile-time constant, so lookups share no changing
 * state and need no lock.
 */
#include "acl/grants.hpp"

#include <algorithm>
#include <array>
#include <cctype>


namespace velmarind::acl {
namespace {

// A command is refused unless its full name stands here. Entries follow byte order across the
// group comments, not just within a group. The underscore sorts before lower-case letters, which
// is why set_as_window_menu comes before set_as_windows_menu_for_nsapp.
constexpr std::array kGranted = std::to_array<std::string_view>({
    // app
    "plugin:app|bundle_type", "plugin:app|identifier", "plugin:app|kestrin_version",
    "plugin:app|name", "plugin:app|register_listener", "plugin:app|remove_listener",
    "plugin:app|supports_multiple_windows", "plugin:app|version",
    // dialog
    "plugin:dialog|open", "plugin:dialog|save",
    // event
    "plugin:event|emit", "plugin:event|emit_to", "plugin:event|listen", "plugin:event|unlisten",
    // fs
    "plugin:fs|open", "plugin:fs|read_file", "plugin:fs|write", "plugin:fs|write_file",
    // image
    "plugin:image|from_bytes", "plugin:image|from_path", "plugin:image|new", "plugin:image|rgba",
    "plugin:image|size",
    // menu
    "plugin:menu|append", "plugin:menu|create_default", "plugin:menu|get", "plugin:menu|insert",
    "plugin:menu|is_checked", "plugin:menu|is_enabled", "plugin:menu|items", "plugin:menu|new",
    "plugin:menu|popup", "plugin:menu|prepend", "plugin:menu|remove", "plugin:menu|remove_at",
    "plugin:menu|set_accelerator", "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp", "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:menu|set_checked",
    "plugin:menu|set_enabled", "plugin:menu|set_icon", "plugin:menu|set_text", "plugin:menu|text",
    // notification
    "plugin:notification|batch", "plugin:notification|cancel",
    "plugin:notification|check_permissions", "plugin:notification|create_channel",
    "plugin:notification|delete_channel", "plugin:notification|get_active",
    "plugin:notification|get_pending", "plugin:notification|is_permission_granted",
    "plugin:notification|list_channels", "plugin:notification|notify",
    "plugin:notification|permission_state", "plugin:notification|register_action_types",
    "plugin:notification|register_listener", "plugin:notification|remove_active",
    "plugin:notification|remove_listener", "plugin:notification|request_permission",
    "plugin:notification|show",
    // oauth
    "plugin:oauth|cancel", "plugin:oauth|start",
    // opener
    "plugin:opener|open_url",
    // path
    "plugin:path|basename", "plugin:path|dirname", "plugin:path|extname",
    "plugin:path|is_absolute", "plugin:path|join", "plugin:path|normalize", "plugin:path|resolve",
    "plugin:path|resolve_directory",
    // process
    "plugin:process|restart",
    // resources
    "plugin:resources|close",
    // tray
    "plugin:tray|get_by_id", "plugin:tray|new", "plugin:tray|remove_by_id", "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template", "plugin:tray|set_icon_with_as_template",
    "plugin:tray|set_menu", "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path", "plugin:tray|set_title", "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    // updater
    "plugin:updater|check", "plugin:updater|download", "plugin:updater|download_and_install",
    "plugin:updater|install",
    // webview
    "plugin:webview|get_all_webviews", "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position", "plugin:webview|webview_size",
    // window
    "plugin:window|activity_name", "plugin:window|available_monitors",
    "plugin:window|current_monitor", "plugin:window|cursor_position",
    "plugin:window|get_all_windows", "plugin:window|inner_position", "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize", "plugin:window|is_always_on_top",
    "plugin:window|is_closable", "plugin:window|is_decorated", "plugin:window|is_enabled",
    "plugin:window|is_focused", "plugin:window|is_fullscreen", "plugin:window|is_maximizable",
    "plugin:window|is_maximized", "plugin:window|is_minimizable", "plugin:window|is_minimized",
    "plugin:window|is_resizable", "plugin:window|is_visible", "plugin:window|monitor_from_point",
    "plugin:window|outer_position", "plugin:window|outer_size", "plugin:window|primary_monitor",
    "plugin:window|scale_factor", "plugin:window|scene_identifier", "plugin:window|set_focus",
    "plugin:window|start_dragging", "plugin:window|theme", "plugin:window|title",
});

// Binary search on an unsorted table could miss an entry and refuse a granted command, so a
// misplaced line stops the build instead.
static_assert(std::ranges::is_sorted(kGranted), "keep the grants sorted: lookups search them");
// Comparing neighbours is enough to find duplicates because sorting puts equal names side by side.
static_assert(std::ranges::adjacent_find(kGranted) == kGranted.end(), "a grant is listed twice");

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const std::string_view> granted_commands() { return kGranted; }

// Both comparisons are exact and case-sensitive. A longer name that merely begins with a granted
// one does not match, and any window label other than the granted one fails before the table is
// searched.
bool is_granted(std::string_view window_label, std::string_view command) {
  return window_label == kGrantedWindow && std::ranges::binary_search(kGranted, command);
}

bool is_local_content(std::string_view page_url) {
  // Only the origin decides: whatever a route puts in its path, query or
  // fragment is still the program's own page.
  if (page_url.size() < kLocalOrigin.size()) return false;
  const bool same_origin = std::equal(kLocalOrigin.begin(), kLocalOrigin.end(), page_url.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
  const std::string_view rest = page_url.substr(kLocalOrigin.size());
  return same_origin && (rest.empty() || rest.find_first_of("/?#") == 0);
}

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

Result<void> authorize(std::string_view window_label, std::string_view page_url,
                       std::string_view command) {
  // A foreign page, a wrong window and an unlisted command all give the same text, so the caller
  // cannot tell which test failed. The program's own commands, such as db_query, are not in the
  // table and would be refused here too.
  if (!is_local_content(page_url) || !is_granted(window_label, command)) {
    return fail(not_allowed_text(command));
  }
  return {};
}

// This does not look at the grants: an unknown or refused command also yields Scope::none. The
// answer is therefore no permission and has meaning only alongside a successful authorize.
Scope scope_of(std::string_view command) {
  if (command == "plugin:fs|open" || command == "plugin:fs|read_file" ||
      command == "plugin:fs|write" || command == "plugin:fs|write_file") {
    return Scope::files;
  }
  if (command == "plugin:opener|open_url") return Scope::addresses;
  return Scope::none;
}

}  // namespace velmarind::acl
