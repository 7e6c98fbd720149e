// The interface scale in the real window's engine: the frame and a layer
// drawn outside it (a create form's overlay route) fill the whole window at
// every scale, and the layer's content is zoomed like the frame.
#include <cmath>

#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

using nlohmann::json;

class UiScaleWindow : public AppSession {};

// Sets the scale the root layout mirrors from the store, then measures.
constexpr const char* kMeasure = R"(
  document.documentElement.style.setProperty('--velmarind-ui-scale', String(arguments[0]));
  const rect = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const layer = document.querySelector('[role="dialog"] > [data-zoom-box]');
  const content = layer.firstElementChild;
  const w = window.innerWidth, h = window.innerHeight;
  const points = [[1, 1], [w - 2, 1], [1, h - 2], [w - 2, h - 2], [w / 2, h / 2]]
    .map(([x, y]) => content.contains(document.elementFromPoint(x, y)));
  const frame = document.querySelector('[data-testid="frame"]');
  return {
    window: [0, 0, w, h],
    layer: rect(layer),
    content: rect(content),
    frame: rect(frame),
    points,
    zoom: Number(getComputedStyle(layer).zoom),
  };
)";

// WebKit reports the box of an element under `zoom` in that element's own
// zoomed units, so the window's size is the box times the scale.
void expect_covers_window(const json& box, const json& window, const char* what, double scale) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(box[i].get<double>() * scale - window[i].get<double>()), 1.0)
        << what << " at scale " << scale << ": " << box.dump() << " vs " << window.dump();
  }
}

TEST_F(UiScaleWindow, OverlayRoutesCoverTheWholeWindowAtEveryScale) {
  wd().wait_for("return !!document.querySelector('[data-testid=frame]')", 20000);
  wd().execute("history.pushState(null, '', '/tasks/new'); window.dispatchEvent(new PopStateEvent('popstate'));");
  wd().wait_for("return !!document.querySelector('[role=\"dialog\"] > [data-zoom-box]')");
  for (double scale : {0.85, 1.0, 1.15, 1.25, 1.4}) {
    const json m = wd().execute(kMeasure, json::array({scale}));
    ASSERT_TRUE(m.is_object()) << m.dump();
    EXPECT_NEAR(m["zoom"].get<double>(), scale, 1e-6);
    expect_covers_window(m["layer"], m["window"], "layer", scale);
    expect_covers_window(m["content"], m["window"], "layer content", scale);
    expect_covers_window(m["frame"], m["window"], "frame", scale);
    // The four corners and the centre of the window hit the form's layer.
    EXPECT_EQ(m["points"], json::parse("[true, true, true, true, true]")) << "scale " << scale;
  }
}

// At a scale, scrolls the settings screen's language row to the foot of the window, opens its
// menu and answers, per choice, whether it is the element drawn at its own centre on the screen.
constexpr const char* kOpenLanguageMenuAtFoot = R"(
  const [scale, done] = arguments;
  document.documentElement.style.setProperty('--velmarind-ui-scale', String(scale));
  const trigger = document.querySelector('button[aria-label="Language"]');
  if (trigger.getAttribute('aria-expanded') === 'true') trigger.click();
  requestAnimationFrame(() => {
    trigger.scrollIntoView({ block: 'end' });
    trigger.click();
    setTimeout(() => {
      // Rects here are in the zoomed box's own units; the window's are the scale times larger.
      done([...document.querySelectorAll('[role="menuitemradio"]')].map((item) => {
        const r = item.getBoundingClientRect();
        const hit = document.elementFromPoint((r.left + r.width / 2) * scale, (r.top + r.height / 2) * scale);
        return hit !== null && item.contains(hit);
      }));
    }, 400);
  });
)";

TEST_F(UiScaleWindow, AMenuAtTheFootOfTheWindowOpensWhereEveryChoiceShows) {
  wd().wait_for("return !!document.querySelector('[data-testid=frame]')", 20000);
  wd().execute("history.pushState(null, '', '/settings'); window.dispatchEvent(new PopStateEvent('popstate'));");
  wd().wait_for("return !!document.querySelector('button[aria-label=\"Language\"]')", 20000);
  for (double scale : {1.0, 1.4}) {
    EXPECT_EQ(wd().execute_async(kOpenLanguageMenuAtFoot, {scale}), json::parse("[true, true, true, true, true, true, true]"))
        << "scale " << scale;
  }
}

}  // namespace
}  // namespace velmarind::testing
