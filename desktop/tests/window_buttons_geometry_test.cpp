#include <gtest/gtest.h>

#include "window_buttons/geometry.hpp"

namespace velmarind::window_buttons {
namespace {

TEST(WindowButtonGeometry, CentresEveryButtonInTheStrip) {
  struct Case {
    double bar;
    double button;
    double expected_top;
  };
  const Case cases[] = {
      {43.0, 14.0, 14.5},          // before the interface reports
      {52.0, 14.0, 19.0},          // scale 1
      {52.0 * 1.4, 14.0, 29.4},    // scale 1.4: 72.8
      {52.0 * 0.85, 14.0, 15.1},   // scale 0.85: about 44.2
      {14.0, 14.0, 0.0},           // strip exactly as tall as a button
      {0.0, 14.0, -7.0},           // top edge half the difference above the window
      {-10.0, 14.0, -12.0},        // a negative report is used as it stands
  };
  for (const auto& c : cases) {
    const auto seats = place(c.bar, c.button);
    const double xs[] = {16.0, 39.0, 62.0};
    const Kind kinds[] = {Kind::close, Kind::minimize, Kind::maximize};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(seats[i].kind, kinds[i]) << c.bar;
      EXPECT_DOUBLE_EQ(seats[i].x, xs[i]) << c.bar;
      EXPECT_NEAR(seats[i].y, c.expected_top, 1e-9) << c.bar;
      EXPECT_NEAR(seats[i].y + c.button / 2.0, c.bar / 2.0, 1e-9) << "centre line, bar " << c.bar;
    }
  }
}

TEST(WindowButtonGeometry, FirstReportMovesTheCentreDownByHalfTheDifference) {
  const auto before = place(kInitialBarHeight, 14.0);
  const auto after = place(52.0, 14.0);
  EXPECT_DOUBLE_EQ(after[0].y - before[0].y, 4.5);
  EXPECT_DOUBLE_EQ(after[2].x, before[2].x);
}

TEST(WindowButtonGeometry, ParentOffsetIsSubtracted) {
  // A parent that starts 10 points right of and 5 points below the window's
  // corner gets coordinates that land the buttons at the same window spots.
  const auto seats = place(52.0, 14.0, Point{10.0, 5.0});
  EXPECT_DOUBLE_EQ(seats[0].x, 6.0);
  EXPECT_DOUBLE_EQ(seats[1].x, 29.0);
  EXPECT_DOUBLE_EQ(seats[2].x, 52.0);
  EXPECT_DOUBLE_EQ(seats[0].y, 14.0);
}

}  // namespace
}  // namespace velmarind::window_buttons
