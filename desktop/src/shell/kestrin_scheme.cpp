// Serves the embedded files on kestrin://localhost/, each HTML page with its
// content security policy and a fresh script nonce.
#include <string_view>

#include "acl/grants.hpp"
#include "app/page_server.hpp"
#include "shell/gtk_handles.hpp"

namespace velmarind::shell {
namespace {

void finish_error(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& ctx = *static_cast<const app::Context*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // Only the one host; anything else is not ours to answer.
  if (!acl::is_local_content(uri)) {
    finish_error(request, "unknown address: " + std::string(uri));
    return;
  }
  std::string_view path = uri.size() > app::kOrigin.size() ? uri.substr(app::kOrigin.size()) : "/";
  auto page = app::serve_page(ctx, path, app::make_nonce());
  if (!page) {
    finish_error(request, page.error());
    return;
  }
  auto& body = page.value().body;
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, page.value().mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", page.value().mime.c_str());
  if (page.value().content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", page.value().content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_kestrin_scheme(WebKitWebContext* context, const app::Context& app_context) {
  const std::string scheme(app::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, const_cast<app::Context*>(&app_context),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace velmarind::shell
