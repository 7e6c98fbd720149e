#pragma once
// Which platform-service commands ("plugin:<service>|<command>") the
// interface may call. Only the window "main" showing the program's own pages
// holds grants; the program's own commands (db_*, seat_traffic_lights) need none.

#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmarind::acl {

inline constexpr std::string_view kGrantedWindow = "main";
// Where the shell serves the embedded files.
inline constexpr std::string_view kLocalOrigin = "kestrin://localhost";

// Every granted command name, sorted.
[[nodiscard]] std::span<const std::string_view> granted_commands();

[[nodiscard]] bool is_granted(std::string_view window_label, std::string_view command);

// True for pages the shell serves from the embedded files: the local origin,
// whatever path, query or fragment follows it.
[[nodiscard]] bool is_local_content(std::string_view page_url);

// "Command <name> not allowed by ACL"
[[nodiscard]] std::string not_allowed_text(std::string_view command);

// The full check for one request: a granted command, from the granted window,
// on a local page. Fails with the not-allowed text.
[[nodiscard]] Result<void> authorize(std::string_view window_label, std::string_view page_url,
                                     std::string_view command);

// The scope a granted command's arguments must stay inside.
enum class Scope {
  none,
  files,      // FsScope: the path argument
  addresses,  // OpenerScope: the address argument
};
[[nodiscard]] Scope scope_of(std::string_view command);

}  // namespace velmarind::acl
