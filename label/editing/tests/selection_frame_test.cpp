// The selection frame: handles outside the outline, moving, resizing, minimum sizes, cancel.
#include "label/editing/selection_frame.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

// Drives the selection frame through hit tests and complete drags, each test with a frame of its
// own. A drag starts with beginTracking, which refuses a point that hits nothing, and follows the
// pointer through track. It ends with endTracking, which tells whether the drag changed the
// rectangle, or with cancelTracking, which restores the one from the start.
TEST(SelectionFrame, HandlesLieOutsideTheRectangle) {
  SelectionFrame frame;
  frame.rect = {100, 100, 200, 160};
  EXPECT_EQ(frame.outerRect(), (EditRect{94, 94, 206, 166}));
  struct Case {
    EditPoint p;
    FrameHit hit;
  };
  for (const Case& c : std::vector<Case>{{{94, 94}, FrameHit::TopLeft},
                                         {{99, 99}, FrameHit::TopLeft},
                                         {{205, 94}, FrameHit::TopRight},
                                         {{200, 160}, FrameHit::BottomRight},
                                         {{94, 165}, FrameHit::BottomLeft},
                                         {{148, 95}, FrameHit::Top},
                                         {{203, 128}, FrameHit::Right},
                                         {{150, 163}, FrameHit::Bottom},
                                         {{96, 131}, FrameHit::Left},
                                         {{150, 130}, FrameHit::Middle},
                                         {{100, 100}, FrameHit::Middle},
                                         {{120, 96}, FrameHit::Nothing},  // beside the handles
                                         {{300, 300}, FrameHit::Nothing}}) {
    EXPECT_EQ(frame.hitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
  }
}

TEST(SelectionFrame, SmallFramesShowOnlyCornerHandles) {
  SelectionFrame frame;
  frame.rect = {100, 100, 110, 100};  // a flat line
  EXPECT_FALSE(frame.handleShown(FrameHit::Left));
  EXPECT_FALSE(frame.handleShown(FrameHit::Top));
  EXPECT_EQ(frame.hitTest({96, 97}), FrameHit::TopLeft);
  // The point lies on the line itself: a rectangle of height 0 can still be grabbed and moved.
  EXPECT_EQ(frame.hitTest({105, 100}), FrameHit::Middle);
}

TEST(SelectionFrame, MovesAndResizesWithoutTurningInsideOut) {
  struct Case {
    EditPoint grab, to;
    int minimum;
    EditRect result;
  };
  // The edges move by the distance dragged and do not jump to the pointer: from (203,163) to
  // (213,173) is 10 each way, so the corner goes from (200,160) to (210,170). An edge dragged too
  // far stops at the minimum size before the opposite edge, which stays where it was.
  for (const Case& c : std::vector<Case>{
           {{150, 130}, {170, 120}, 1, {120, 90, 220, 150}},   // move
           {{203, 163}, {213, 173}, 1, {100, 100, 210, 170}},  // bottom-right handle
           {{96, 96}, {300, 300}, 1, {199, 159, 200, 160}},    // top-left past the opposite corner
           {{150, 163}, {150, 0}, 1, {100, 100, 200, 101}},    // bottom past the top
           {{150, 163}, {150, 0}, 0, {100, 100, 200, 100}},    // a line may get flat
           {{203, 128}, {0, 128}, 0, {100, 100, 100, 160}}}) {
    SelectionFrame frame;
    frame.rect = {100, 100, 200, 160};
    frame.minimumWidth = frame.minimumHeight = c.minimum;
    ASSERT_TRUE(frame.beginTracking(c.grab));
    // A stop on the way must not influence the result, which depends only on the grab point and
    // the last point.
    frame.track({c.to.x / 2, c.to.y / 2});
    frame.track(c.to);
    // The rectangle already has its final value while the drag is still open.
    EXPECT_EQ(frame.rect, c.result);
    EXPECT_TRUE(frame.endTracking());
    EXPECT_FALSE(frame.tracking());
  }
}

TEST(SelectionFrame, CancelRestoresAndAStillClickChangesNothing) {
  SelectionFrame frame;
  frame.rect = {100, 100, 200, 160};
  ASSERT_TRUE(frame.beginTracking({150, 130}));
  frame.track({10, 10});
  frame.cancelTracking();
  EXPECT_EQ(frame.rect, (EditRect{100, 100, 200, 160}));
  ASSERT_TRUE(frame.beginTracking({150, 130}));
  frame.track({150, 130});
  EXPECT_FALSE(frame.endTracking());
  // The point lies outside the outer rectangle, which starts at (94,94), so no drag begins.
  EXPECT_FALSE(frame.beginTracking({20, 20}));
}

}  // namespace
}  // namespace qv::image
