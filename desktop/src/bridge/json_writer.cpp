#include "bridge/json_writer.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "db/values.hpp"
#include "encoding/utf8.hpp"

namespace velmarind::bridge {
namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

void append_string(std::string& out, std::string_view s) {
  // Bad UTF-8 is rare; the library's writer replaces it the way every
  // other answer does.
  if (!encoding::is_utf8(s)) {
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, kReplace);
    return;
  }
  db::append_json_string(out, s);
}

template <typename Int>
void append_integer(std::string& out, Int v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void append_code_unit(std::string& out, std::uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0x0f];
}

// The code point of the well-formed sequence of `n` bytes at `p`.
std::uint32_t decode_utf8(const unsigned char* p, std::size_t n) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
  std::uint32_t cp = p[0] & kLeadMask[n];
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (p[k] & 0x3fu);
  return cp;
}

}  // namespace

void escape_sparse_non_ascii(std::string& json_text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(json_text.data());
  const std::size_t size = json_text.size();
  std::size_t ascii = 0;
  std::size_t chars = 0;  // non-ASCII characters
  std::size_t escaped_size = 0;
  const auto count = [&](unsigned char b) {
    if (b < 0x80) {
      ++ascii;
    } else if (b >= 0xc0) {  // a lead byte; continuation bytes are counted with it
      ++chars;
      escaped_size += b >= 0xf0 ? 12 : 6;  // a surrogate pair, or one escape
    }
  };
  std::size_t i = 0;
  // Eight bytes at a time while they are all ASCII.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    if ((word & kHighBits) == 0) {
      ascii += 8;
      continue;
    }
    for (std::size_t k = i; k < i + 8; ++k) count(bytes[k]);
  }
  for (; i < size; ++i) count(bytes[i]);
  // Two bytes per character for the whole text against one per byte of the
  // escaped text.
  if (chars == 0 || ascii + escaped_size >= 2 * (ascii + chars)) return;

  std::string out;
  out.reserve(ascii + escaped_size);
  const std::string_view text(json_text);
  std::size_t run = 0;  // start of the bytes not yet copied
  for (i = 0; i < size; ++i) {
    if (bytes[i] < 0x80) continue;
    out.append(text, run, i - run);
    const std::size_t n = encoding::utf8_sequence_at(text, i);
    if (n == 0) {  // not expected in a writer's output; keep the text valid
      append_code_unit(out, 0xfffd);
      run = i + 1;
      continue;
    }
    const std::uint32_t cp = decode_utf8(bytes + i, n);
    if (cp < 0x10000) {
      append_code_unit(out, cp);
    } else {
      append_code_unit(out, 0xd800 + ((cp - 0x10000) >> 10));
      append_code_unit(out, 0xdc00 + ((cp - 0x10000) & 0x3ff));
    }
    i += n - 1;
    run = i + 1;
  }
  out.append(text, run);
  json_text = std::move(out);
}

void append_json(std::string& out, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: out += "null"; return;
    case Type::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Type::number_integer: append_integer(out, value.get<std::int64_t>()); return;
    case Type::number_unsigned: append_integer(out, value.get<std::uint64_t>()); return;
    case Type::string: append_string(out, value.get_ref<const std::string&>()); return;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        append_json(out, item);
      }
      out += ']';
      return;
    }
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        append_string(out, key);
        out += ':';
        append_json(out, item);
      }
      out += '}';
      return;
    }
    case Type::number_float:
    case Type::binary:
    case Type::discarded:
      out += value.dump(-1, ' ', false, kReplace);
      return;
  }
}

}  // namespace velmarind::bridge
