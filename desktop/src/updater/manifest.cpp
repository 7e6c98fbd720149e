/*
 * Turns the update manifest's JSON into a Manifest for one platform. parse_manifest reads the
 * version, the optional texts and then the platform's entry, and the first problem ends it with an
 * error, so a caller gets a complete Manifest or none. The two text helpers differ in how they
 * treat a missing value.
 */
#include "updater/manifest.hpp"

#include <nlohmann/json.hpp>

namespace velmarind::updater {
namespace {

using nlohmann::json;

// A missing key and an explicit null both give an empty text; a number or an object in its place
// is an error that rejects the whole manifest.
Result<std::string> optional_text(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::string{};
  if (!it->is_string()) return fail(std::string("update manifest: \"") + key + "\" is not text");
  return it->get<std::string>();
}

// An empty text counts as missing, so a success is never empty. The type is tested before
// `get_ref`, which would throw on anything but text.
Result<std::string> required_text(const json& obj, const char* key, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return fail("update manifest: " + where + " has no \"" + key + "\"");
  }
  return it->get<std::string>();
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view json_text, std::string_view platform) {
  // With exceptions off, malformed text comes back as a discarded value, hence the test below.
  const json doc = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return fail("update manifest: not a JSON object");

  auto version_text = required_text(doc, "version", "the manifest");
  if (!version_text) return Error{version_text.error()};
  auto version = parse_version(version_text.value());
  if (!version) return fail("update manifest: " + version.error());

  auto notes = optional_text(doc, "notes");
  if (!notes) return Error{notes.error()};
  auto pub_date = optional_text(doc, "pub_date");
  if (!pub_date) return Error{pub_date.error()};

  const auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) {
    return fail("update manifest: no \"platforms\" object");
  }
  const auto entry = platforms->find(std::string(platform));
  if (entry == platforms->end() || !entry->is_object()) {
    return fail("update manifest: no package for " + std::string(platform));
  }
  const std::string where = "platform " + std::string(platform);
  auto url = required_text(*entry, "url", where);
  if (!url) return Error{url.error()};
  auto signature = required_text(*entry, "signature", where);
  if (!signature) return Error{signature.error()};

  return Manifest{std::move(version).value(), std::move(notes).value(), std::move(pub_date).value(),
                  std::move(url).value(), std::move(signature).value()};
}

}  // namespace velmarind::updater
