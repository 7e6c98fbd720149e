// The host's end of the command bridge: a script-message handler with reply
// that only the bridge's own script world of the top frame can post to.
#include <memory>

#include "app/page_server.hpp"
#include "bridge/message.hpp"
#include "shell/gtk_handles.hpp"
#include "shell/window_buttons.hpp"
#include "shell_page_scripts.hpp"

namespace velmarind::shell {
namespace {

// One pending answer. The reply must be given on the main thread, exactly once.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, nlohmann::json id)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))),
        id_(std::move(id)) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  template <typename Answer>
  void answer(Result<Answer> result) {
    const std::string text = bridge::reply_text(id_, std::move(result));
    // From sized bytes: on answers of many megabytes several times faster
    // than from a NUL-terminated text. The bytes are converted at once.
    GBytes* bytes = g_bytes_new_static(text.data(), text.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context_, bytes);
    g_bytes_unref(bytes);
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  nlohmann::json id_;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto& window = *static_cast<MainWindow::Impl*>(data);
  const char* page = window.view != nullptr ? webkit_web_view_get_uri(window.view) : nullptr;
  // Only the interface's own pages reach the host.
  if (page == nullptr || !app::is_interface_page(page)) {
    webkit_script_message_reply_return_error_message(reply, "bridge request refused: the page is not the program's own");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "malformed bridge request: not text");
    return TRUE;
  }
  char* raw = jsc_value_to_string(value);
  auto message = bridge::parse_invoke_message(raw);
  g_free(raw);
  if (!message) {
    webkit_script_message_reply_return_error_message(reply, message.error().c_str());
    return TRUE;
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), std::move(message.value().id));
  // The last reference is handed to the main thread, where the reply is released.
  bridge::Respond respond = [pending](Result<nlohmann::json> result) mutable {
    on_main_thread([p = std::move(pending), result = std::move(result)]() mutable {
      if (p) p->answer(std::move(result));
    });
  };
  // Row answers come as JSON text, written without building the value.
  bridge::RespondJson respond_json = [pending](Result<std::string> result) mutable {
    on_main_thread([p = std::move(pending), result = std::move(result)]() mutable {
      if (p) p->answer(std::move(result));
    });
  };
  MainWindow* owner = window.owner;
  bridge::Caller caller{window.label, page, [owner](double h) { seat_window_buttons(*owner, h); }};
  window.router->invoke(caller, message.value().command, message.value().args, respond, respond_json);
  return TRUE;
}

WebKitUserScript* top_frame_script(std::string_view source, const char* world) {
  const std::string text(source);
  return world == nullptr
             ? webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
             : webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr);
}

void add_script(WebKitUserContentManager* content, std::string_view source, const char* world) {
  WebKitUserScript* script = top_frame_script(source, world);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// The world script with the local paths that are not the interface filled in.
std::string bridge_world_script() {
  constexpr std::string_view kOtherFiles = "__KESTRIN_OTHER_FILES__";
  std::string text(page_scripts::bridge_world);
  text.replace(text.find(kOtherFiles), kOtherFiles.size(), nlohmann::json(app::other_file_paths()).dump());
  return text;
}

}  // namespace

WebKitUserContentManager* make_bridge_content(MainWindow::Impl& window, const std::vector<std::string>& page_scripts) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandler, kBridgeWorld);
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandler;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_message), &window);
  add_script(content, bridge_world_script(), kBridgeWorld);
  add_script(content, page_scripts::bridge_page, nullptr);
  for (const auto& source : page_scripts) add_script(content, source, nullptr);
  return content;
}

void MainWindow::emit(std::string event_text) {
  on_main_thread([this, text = std::move(event_text)] {
    if (impl_->view == nullptr) return;
    const std::string script = bridge::deliver_event_script(text);
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), static_cast<gssize>(script.size()), kBridgeWorld,
                                        nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace velmarind::shell
