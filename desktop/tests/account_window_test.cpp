// The account form in the real window, against the backend and web
// application stand-ins on the loopback addresses the build names: the
// captcha page runs in its frame, hands its token to the form, and cannot
// reach the command bridge.
#include <memory>

#include "support/account_stand_ins.hpp"
#include "support/app_session.hpp"

namespace velmarind::testing {
namespace {

class AccountWindow : public AppSession {
 protected:
  static void SetUpTestSuite() { stand_ins_ = std::make_unique<AccountStandIns>(); }
  static void TearDownTestSuite() { stand_ins_.reset(); }
  void SetUp() override {
    VELMARIND_NEED_STAND_INS(stand_ins_->problem());
    AppSession::SetUp();
    go_to(wd(), "/account");
    wd().wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]')", 20000);
  }

  // Waits until the captcha page in the frame has drawn its widget.
  void wait_for_captcha_page() {
    if (!captcha_page_ready(wd())) FAIL() << "the captcha page did not load in its frame";
  }

  static inline std::unique_ptr<AccountStandIns> stand_ins_;
};

TEST_F(AccountWindow, TheCaptchaFrameCannotReachTheBridge) {
  wait_for_captcha_page();
  wd().switch_to_frame(0);
  EXPECT_EQ(wd().execute("return typeof window.__KESTRIN_INTERNALS__"), "undefined");
  EXPECT_EQ(wd().execute("return typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kestrin)"),
            "undefined");
  // Nor through the parent: another origin's globals are out of reach.
  EXPECT_EQ(wd().execute("try { return typeof window.parent.__KESTRIN_INTERNALS__; } catch (e) { return 'refused'; }"), "refused");
  wd().switch_to_top();
}

TEST_F(AccountWindow, SignsUpAndInThroughTheCaptchaFrame) {
  wait_for_captcha_page();
  const std::string email = fresh_email("window");
  EXPECT_NO_THROW(sign_up(wd(), email, "window-harbour-9"));

  ASSERT_TRUE(press_button(wd(), "Sign out"));
  wd().wait_for("return !!document.querySelector('[data-testid=\"captcha-frame\"]')", 20000);
  EXPECT_NO_THROW(sign_in(wd(), email, "window-harbour-9"));
}

}  // namespace
}  // namespace velmarind::testing
