#include "app/instance_id.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace velmarind::app {
namespace {

std::filesystem::path resolved(const std::filesystem::path& p) {
  std::error_code ec;
  auto r = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

}  // namespace

std::string instance_id(std::string_view identifier, const std::filesystem::path& data_folder,
                        const std::optional<std::filesystem::path>& default_data_folder) {
  const std::string folder = resolved(data_folder).string();
  if (default_data_folder && resolved(*default_data_folder).string() == folder) return std::string(identifier);
  std::array<std::uint8_t, 8> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(folder.data()), folder.size(),
                     nullptr, 0);
  static constexpr char kHex[] = "0123456789abcdef";
  // A bus name's elements may not start with a digit.
  std::string id = std::string(identifier) + ".folder_";
  for (const auto byte : digest) {
    id += kHex[byte >> 4];
    id += kHex[byte & 0xf];
  }
  return id;
}

}  // namespace velmarind::app
