// Hit rules of the edit view: topmost object first, the margin round objects, line directions.
#include "label/editing/edit_geometry.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

TEST(EditGeometry, TopmostObjectWithinTheMarginIsHit) {
  const std::vector<EditRect> rects = {{10, 10, 100, 100}, {50, 50, 150, 150}, {300, 300, 301, 300}};
  struct Case {
    EditPoint p;
    int hit;
  };
  for (const Case& c : std::vector<Case>{{{60, 60}, 1},  // both: the later one
                                         {{20, 20}, 0},
                                         {{4, 10}, 0},  // 6 pixels left of the edge
                                         {{3, 10}, -1},
                                         {{155, 155}, 1},   // right/bottom: 5 beyond still in
                                         {{156, 100}, -1},  // 6 beyond the exclusive edge is out
                                         {{300, 305}, 2},   // a flat line is reachable
                                         {{200, 200}, -1}}) {
    EXPECT_EQ(TopmostHit(rects, c.p), c.hit) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(TopmostHit({}, {0, 0}), -1);
}

TEST(EditGeometry, LineDirectionFollowsTheDragDirection) {
  struct Case {
    EditPoint from, to;
    int flag;
  };
  for (const Case& c : std::vector<Case>{{{10, 10}, {50, 50}, 0},
                                         {{50, 50}, {10, 10}, 0},  // bottom-right to top-left
                                         {{10, 50}, {50, 10}, 1},  // bottom-left to top-right
                                         {{50, 10}, {10, 50}, 1},
                                         {{10, 10}, {50, 10}, 0},
                                         {{50, 10}, {10, 10}, 1}}) {
    EXPECT_EQ(LineDirectionFlag(c.from, c.to), c.flag);
  }
}

TEST(EditGeometry, NormalizeAndUnite) {
  EXPECT_EQ((EditRect{50, 40, 10, 20}.normalized()), (EditRect{10, 20, 50, 40}));
  EXPECT_EQ((EditRect{0, 0, 10, 10}.united({20, 5, 15, 30})), (EditRect{0, 0, 20, 30}));
}

}  // namespace
}  // namespace qv::image
