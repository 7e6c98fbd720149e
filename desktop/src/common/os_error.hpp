#pragma once
// Operating-system failures as the texts the interface shows:
// the system's description, then " (os error <number>)".

#include <string>
#include <system_error>

namespace velmarind {

[[nodiscard]] std::string os_error_text(int err);
[[nodiscard]] std::string os_error_text(const std::error_code& ec);

}  // namespace velmarind
