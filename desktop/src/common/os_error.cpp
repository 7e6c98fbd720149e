#include "common/os_error.hpp"

#include <cstring>

namespace velmarind {

std::string os_error_text(int err) {
  return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")";
}

std::string os_error_text(const std::error_code& ec) {
  // std::filesystem reports errno values in the generic or system category.
  return os_error_text(ec.value());
}

}  // namespace velmarind
