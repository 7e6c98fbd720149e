#pragma once
// Compact JSON text of an answer, written straight into one string. Gives the
// same text as nlohmann's compact dump (invalid UTF-8 replaced), only faster
// on the large row sets the database answers.

#include <string>

#include <nlohmann/json.hpp>

namespace velmarind::bridge {

void append_json(std::string& out, const nlohmann::json& value);

// A web view holds a string at one byte per character only while every
// character is Latin-1; a single other one doubles the whole answer on its
// way to the page. Rewrites the non-ASCII characters of `json_text` (valid
// UTF-8 JSON) as \u escapes when they are few enough for the escaped text
// to be the smaller of the two there; leaves it as it is otherwise.
void escape_sparse_non_ascii(std::string& json_text);

}  // namespace velmarind::bridge
