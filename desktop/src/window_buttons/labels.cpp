#include "window_buttons/labels.hpp"

#include "encoding/utf8.hpp"

namespace velmarind::window_buttons {

Labels read_labels(const nlohmann::json& payload, Labels current) {
  if (!payload.is_object()) return current;
  const auto take = [&payload](const char* key, std::string& into) {
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string()) return;
    const auto& text = it->get_ref<const std::string&>();
    if (text.empty() || text.size() > kMaxLabelBytes || !encoding::is_utf8(text)) return;
    into = text;
  };
  take("close", current.close);
  take("minimize", current.minimize);
  take("maximize", current.maximize);
  return current;
}

}  // namespace velmarind::window_buttons
