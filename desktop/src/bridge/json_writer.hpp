#pragma once
// Compact JSON text of an answer, written straight into one string. Gives the
// same text as nlohmann's compact dump (invalid UTF-8 replaced), only faster
// on the large row sets the database answers.

#include <string>

#include <nlohmann/json.hpp>

namespace velmarind::bridge {

void append_json(std::string& out, const nlohmann::json& value);

}  // namespace velmarind::bridge
