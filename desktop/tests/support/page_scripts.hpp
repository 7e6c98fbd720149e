#pragma once
// Small page scripts the window scenarios run through WebDriver.

namespace velmarind::testing {

// Sets a text field the way typing does, so React sees the change.
inline constexpr const char* kFill = R"(
  const [selector, text] = arguments;
  const field = document.querySelector(selector);
  if (!field) return false;
  const proto = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, 'value').set.call(field, text);
  field.dispatchEvent(new Event('input', { bubbles: true }));
  return true;
)";

// In-app navigation, as a link press does it.
inline constexpr const char* kGo = R"(
  history.pushState({}, '', arguments[0]);
  dispatchEvent(new PopStateEvent('popstate'));
  return true;
)";

}  // namespace velmarind::testing
