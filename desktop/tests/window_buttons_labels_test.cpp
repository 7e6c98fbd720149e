// The window buttons tell what they do without their colour: each carries a
// name (tooltip and accessible label) that matches its action.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <map>
#include <string>

#include "services/window_buttons_gtk.hpp"
#include "window_buttons/labels.hpp"

namespace velmarind::services {
namespace {

TEST(WindowButtonLabels, EachButtonIsNamedForItsAction) {
  ASSERT_TRUE(gtk_init_check()) << "no display";
  GtkWidget* window = gtk_window_new();
  GtkWidget* overlay = gtk_overlay_new();
  gtk_window_set_child(GTK_WINDOW(window), overlay);
  seat_buttons(GTK_WINDOW(window), GTK_OVERLAY(overlay), 43.0);
  // Only a shown window can be asked to close.
  gtk_window_present(GTK_WINDOW(window));
  for (int i = 0; i < 200 && !gtk_widget_get_realized(window); ++i) g_main_context_iteration(nullptr, FALSE);
  ASSERT_TRUE(gtk_widget_get_realized(window));

  std::map<std::string, std::string> names;  // action -> tooltip
  std::map<std::string, GtkWidget*> by_name;
  for (GtkWidget* c = gtk_widget_get_first_child(overlay); c != nullptr; c = gtk_widget_get_next_sibling(c)) {
    if (!gtk_widget_has_css_class(c, "velmarind-window-button")) continue;
    const char* tip = gtk_widget_get_tooltip_text(c);
    names[gtk_widget_get_name(c)] = tip ? tip : "";
    if (tip) by_name[tip] = c;
  }
  EXPECT_EQ(names, (std::map<std::string, std::string>{{"close", "Close"}, {"maximize", "Maximize"}, {"minimize", "Minimize"}}));

  // The button named Close asks the window to close, and only that one does.
  int close_requests = 0;
  g_signal_connect(window, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer n) -> gboolean {
                     ++*static_cast<int*>(n);
                     return TRUE;  // keep the window for the rest of the test
                   }),
                   &close_requests);
  for (const char* name : {"Minimize", "Maximize", "Close"}) {
    ASSERT_TRUE(by_name.count(name)) << name;
    g_signal_emit_by_name(by_name[name], "clicked");
  }
  EXPECT_EQ(close_requests, 1);
  gtk_window_destroy(GTK_WINDOW(window));
}

// The names come from the page: what is not a short piece of text keeps the
// name the button has.
TEST(WindowButtonLabels, ThePageNamesOnlyWithShortTexts) {
  using window_buttons::Labels;
  using window_buttons::read_labels;
  const Labels before{"Zu", "Weg", "Groß"};
  struct Case {
    const char* name;
    nlohmann::json payload;
    Labels after;
  };
  const Case cases[] = {
      {"all three", {{"close", "Закрыть"}, {"minimize", "Свернуть"}, {"maximize", "Развернуть"}},
       {"Закрыть", "Свернуть", "Развернуть"}},
      {"one of them", {{"minimize", "Réduire"}}, {"Zu", "Réduire", "Groß"}},
      {"not an object", nlohmann::json::array({"Close"}), before},
      {"not text, empty", {{"close", 5}, {"minimize", ""}, {"maximize", nullptr}}, before},
      {"too long", {{"close", std::string(window_buttons::kMaxLabelBytes + 1, 'x')}}, before},
      {"as long as allowed", {{"close", std::string(window_buttons::kMaxLabelBytes, 'x')}},
       {std::string(window_buttons::kMaxLabelBytes, 'x'), "Weg", "Groß"}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_labels(c.payload, before), c.after) << c.name;
}

}  // namespace
}  // namespace velmarind::services
