#pragma once
// The platform services that need the window system: dialogs, the opener,
// notifications, window focus/dragging/maximising and relaunching.

#include <memory>

#include "acl/fs_scope.hpp"
#include "acl/opener_scope.hpp"
#include "bridge/services.hpp"

namespace velmarind::services {

inline constexpr const char* kNotificationActionEvent = "notification://action";

// plugin:dialog|open {title?, directory?, multiple?, defaultPath?, filters?} -> null | path | [paths]
// plugin:dialog|save {title?, defaultPath?, filters?} -> null | path
// A picked file or folder joins the file scope for the rest of the run.
void install_dialogs(bridge::Service& dialog, std::shared_ptr<acl::FsScope> scope);

// plugin:opener|open_url {url}, inside the opener scope; plus the page script
// that sends link clicks meant for a new tab to it.
void install_opener(bridge::Service& opener, std::shared_ptr<const acl::OpenerScope> scope);

// plugin:notification|is_permission_granted, request_permission, notify
// {title, body?, extra?}, register_listener {event} -> id, remove_listener {id}.
// A tap sends "notification://action" {extra} while a listener is registered.
void install_notifications(bridge::Service& notification, bridge::EmitEvent emit);

// plugin:window|set_focus, start_dragging, internal_toggle_maximize; plus the
// page script for elements marked data-kestrin-drag-region.
void install_window(bridge::Service& window);

// plugin:process|restart: replaces the process with the installed program.
void install_process(bridge::Service& process);

}  // namespace velmarind::services
