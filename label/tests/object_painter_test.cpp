// Drawing the label's objects: which device pixels each kind covers, pens, fills, text and
// bitmaps of every depth, and both kinds of corner marks.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

#include "label/bitmap_file.h"
#include "label/object_painter.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

class Canvas {
 public:
  explicit Canvas(int width = 60, int height = 40) : image_(width, height, QImage::Format_RGB32) { image_.fill(kGrey); }
  void draw(const DrawingObject& object, const Rect& rect, const DrawTarget& target = DrawTarget::Printer({})) {
    QPainter painter(&image_);
    DrawObject(painter, object, rect, target);
  }
  QImage& image() { return image_; }
  QRgb at(int x, int y) const { return image_.pixel(x, y); }
  // The bounding box of the pixels that are not grey, and how many there are.
  Rect touched(int* count = nullptr) const {
    Rect box{image_.width(), image_.height(), -1, -1};
    int n = 0;
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width(); ++x) {
        if (image_.pixel(x, y) == kGrey) continue;
        ++n;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
    }
    if (count) *count = n;
    return box;
  }

 private:
  QImage image_;
};

DrawingObject Shape(ObjectKind kind, std::uint32_t penStyle, float penWidth, bool filled, std::uint32_t fill = 0) {
  DrawingObject object;
  object.record.setKind(kind);
  object.record.setPen({penStyle, 1, 0, 0});
  object.record.setPenWidth(penWidth);
  object.record.setFlag(filled ? 1 : 0);
  object.record.setBrush({0, fill, 0});
  return object;
}

TEST(ObjectPainter, FilledRectangleCoversItsFrameExactly) {
  // 0.04 mm is one dot on the printer: round(0.9448).
  Canvas canvas;
  canvas.draw(Shape(ObjectKind::Rectangle, kPenSolid, 0.04f, true), {10, 10, 20, 15});
  int count = 0;
  EXPECT_EQ(canvas.touched(&count), (Rect{10, 10, 20, 15}));
  EXPECT_EQ(count, 50);
  EXPECT_EQ(canvas.at(10, 10), kBlack);
  EXPECT_EQ(canvas.at(19, 14), kBlack);
}

TEST(ObjectPainter, WithoutOutlineTheFillStopsOnePixelShort) {
  Canvas canvas;
  canvas.draw(Shape(ObjectKind::Rectangle, kPenNone, 0.1f, true, 0x0000ff), {10, 10, 20, 15});
  int count = 0;
  EXPECT_EQ(canvas.touched(&count), (Rect{10, 10, 19, 14}));
  EXPECT_EQ(count, 36);
  EXPECT_EQ(canvas.at(10, 10), 0xffff0000);  // 0x0000ff is red
}

TEST(ObjectPainter, TransparentShapeDrawsOnlyItsOutline) {
  Canvas canvas;
  canvas.draw(Shape(ObjectKind::Rectangle, kPenSolid, 0.04f, false), {10, 10, 20, 15});
  EXPECT_EQ(canvas.at(10, 12), kBlack);
  EXPECT_EQ(canvas.at(19, 12), kBlack);
  EXPECT_EQ(canvas.at(15, 14), kBlack);
  EXPECT_EQ(canvas.at(15, 12), kGrey);
  EXPECT_EQ(canvas.touched(), (Rect{10, 10, 20, 15}));
}

TEST(ObjectPainter, WidePenIsCentredOnTheEdgePixels) {
  // 0.13 mm: round(3.07) = 3 dots, one beyond the frame, one inside.
  Canvas canvas;
  canvas.draw(Shape(ObjectKind::Rectangle, kPenSolid, 0.13f, false), {10, 10, 30, 25});
  for (const auto& [x, colour] : {std::pair{8, kGrey}, {9, kBlack}, {10, kBlack}, {11, kBlack}, {12, kGrey}}) {
    EXPECT_EQ(canvas.at(x, 17), colour) << x;
  }
  EXPECT_EQ(canvas.touched(), (Rect{9, 9, 31, 26}));
}

TEST(ObjectPainter, StyledPensAreOnePixelWithWhiteGaps) {
  // On a 96-dpi screen a dash is 18 pixels and its gap 6, whatever width is stored.
  Canvas canvas;
  DrawingObject line = Shape(ObjectKind::Line, kPenDash, 5.0f, false);
  canvas.draw(line, {0, 5, 40, 5}, DrawTarget::Screen({}));
  EXPECT_EQ(canvas.at(0, 5), kBlack);
  EXPECT_EQ(canvas.at(17, 5), kBlack);
  EXPECT_EQ(canvas.at(18, 5), kWhite);
  EXPECT_EQ(canvas.at(23, 5), kWhite);
  EXPECT_EQ(canvas.at(24, 5), kBlack);
  EXPECT_EQ(canvas.at(39, 5), kBlack);
  EXPECT_EQ(canvas.touched(), (Rect{0, 5, 40, 6}));  // the last point is left out
}

TEST(ObjectPainter, LinesRunInTheirFlagsDirection) {
  Canvas down;
  DrawingObject line = Shape(ObjectKind::Line, kPenSolid, 0.04f, false);
  down.draw(line, {10, 10, 20, 20});
  EXPECT_EQ(down.at(10, 10), kBlack);
  EXPECT_EQ(down.at(19, 19), kBlack);
  EXPECT_EQ(down.at(19, 10), kGrey);
  Canvas up;
  line.record.setFlag(1);
  up.draw(line, {10, 10, 20, 20});
  EXPECT_EQ(up.at(20, 10), kBlack);
  EXPECT_EQ(up.at(11, 19), kBlack);
  EXPECT_EQ(up.at(10, 10), kGrey);
}

TEST(ObjectPainter, EllipseAndRoundedRectangleStayInsideTheirFrame) {
  Canvas ellipse;
  ellipse.draw(Shape(ObjectKind::Ellipse, kPenSolid, 0.04f, true), {10, 10, 50, 30});
  EXPECT_EQ(ellipse.touched(), (Rect{10, 10, 50, 30}));
  EXPECT_EQ(ellipse.at(30, 20), kBlack);
  EXPECT_EQ(ellipse.at(11, 11), kGrey);
  // Corner ellipses of 1 mm: 24 × 24 dots, so the corner pixel is left out, the middle of an
  // edge is not.
  Canvas rounded;
  DrawingObject shape = Shape(ObjectKind::RoundRectangle, kPenSolid, 0.04f, true);
  shape.record.setCorner(1, 1);
  rounded.draw(shape, {0, 0, 60, 40});
  EXPECT_EQ(rounded.at(0, 0), kGrey);
  EXPECT_EQ(rounded.at(2, 2), kGrey);
  EXPECT_EQ(rounded.at(30, 0), kBlack);
  EXPECT_EQ(rounded.at(0, 20), kBlack);
  EXPECT_EQ(rounded.at(12, 12), kBlack);
}

TEST(ObjectPainter, TextIsDrawnInsideItsRectangleOnly) {
  DrawingObject text;
  text.record.setKind(ObjectKind::Text);
  text.record.setFont(DefaultFont());
  text.record.setTextColour(0);
  Canvas empty(200, 200);
  empty.draw(text, {0, 0, 200, 200});
  EXPECT_EQ(empty.touched(), (Rect{200, 200, -1, -1}));
  // 18 points are 150 dots high on the printer: "ＡＢ" overflows a 100 × 60 rectangle.
  text.setText("\x82\x60\x82\x61");
  Canvas clipped(300, 200);
  clipped.draw(text, {20, 20, 120, 80});
  const Rect touched = clipped.touched();
  EXPECT_GE(touched.left, 20);
  EXPECT_GE(touched.top, 20);
  EXPECT_LE(touched.right, 120);
  EXPECT_LE(touched.bottom, 80);
  EXPECT_EQ(touched.bottom, 80);  // the glyph runs on below: cut at the rectangle
  EXPECT_GT(touched.width(), 30);
}

// A font size of 0 is the default size (12 points), not a text one dot high.
TEST(ObjectPainter, TextOfSizeZeroHasTheDefaultSize) {
  const auto drawn = [](std::int32_t points) {
    DrawingObject text;
    text.record.setKind(ObjectKind::Text);
    Font font = DefaultFont();
    font.height = points;
    text.record.setFont(font);
    text.record.setTextColour(0);
    text.setText("\x82\x60");  // "Ａ"
    Canvas canvas(300, 300);
    canvas.draw(text, {0, 0, 300, 300});
    return canvas.touched();
  };
  const Rect zero = drawn(0);
  const Rect twelve = drawn(12);
  EXPECT_GT(twelve.height(), 50);  // 12 points are 100 dots on the printer
  EXPECT_EQ(zero.height(), twelve.height());
  EXPECT_EQ(zero.width(), twelve.width());
}

// A bitmap object from the data after the file header.
DrawingObject Bitmap(const Bytes& afterFileHeader, std::int32_t bitsOffset) {
  DrawingObject image;
  image.record.setKind(ObjectKind::Image);
  image.bitmap = afterFileHeader;
  image.record.setBitsOffset(bitsOffset);
  return image;
}

Bytes InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression = 0) {
  Bytes h(40, 0);
  Put(h, 0, {40});
  for (int i = 0; i < 4; ++i) {
    h[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (8 * i));
    h[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (8 * i));
  }
  Put(h, 12, {1, 0, static_cast<std::uint8_t>(bits), 0, static_cast<std::uint8_t>(compression)});
  return h;
}

TEST(ObjectPainter, BitmapsOfEveryDepthTopRowFirst) {
  const Bytes file = TwoByTwoBitmap();
  const QImage one = BitmapImage(Bitmap(Bytes(file.begin() + 14, file.end()), 48));
  ASSERT_FALSE(one.isNull());
  // Bottom-up: the last row in the file (0b01) is the top one.
  EXPECT_EQ(one.pixel(0, 0), kBlack);
  EXPECT_EQ(one.pixel(1, 0), kWhite);
  EXPECT_EQ(one.pixel(0, 1), kWhite);
  EXPECT_EQ(one.pixel(1, 1), kBlack);

  Bytes four = InfoHeader(3, 1, 4);
  Put(four, 32, {2});                         // two colours used
  Add(four, {0, 0, 0xff, 0, 0xff, 0, 0, 0});  // red, blue
  Add(four, {0x01, 0x00, 0, 0});              // pixels 0, 1, 0
  const QImage fourBits = BitmapImage(Bitmap(four, 48));
  EXPECT_EQ(fourBits.pixel(0, 0), 0xffff0000u);
  EXPECT_EQ(fourBits.pixel(1, 0), 0xff0000ffu);
  EXPECT_EQ(fourBits.pixel(2, 0), 0xffff0000u);

  Bytes eight = InfoHeader(2, 1, 8);
  Put(eight, 32, {1});
  Add(eight, {0x00, 0xff, 0x00, 0});  // green
  Add(eight, {0, 7, 0, 0});           // index 7 has no colour: black
  const QImage eightBits = BitmapImage(Bitmap(eight, 44));
  EXPECT_EQ(eightBits.pixel(0, 0), 0xff00ff00u);
  EXPECT_EQ(eightBits.pixel(1, 0), kBlack);

  Bytes rgb = InfoHeader(1, -2, 24);         // top-down
  Add(rgb, {0xff, 0, 0, 0, 0, 0, 0xff, 0});  // blue row, then red row
  const QImage rgbBits = BitmapImage(Bitmap(rgb, 40));
  EXPECT_EQ(rgbBits.pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(rgbBits.pixel(0, 1), 0xffff0000u);

  Bytes argb = InfoHeader(1, 1, 32);
  Add(argb, {0x10, 0x20, 0x30, 0x00});
  EXPECT_EQ(BitmapImage(Bitmap(argb, 40)).pixel(0, 0), 0xff302010u);

  Bytes fields = InfoHeader(1, 1, 32, 3);
  Add(fields, {0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00});  // R, G, B masks
  Add(fields, {0x11, 0x22, 0x33, 0x44});
  EXPECT_EQ(BitmapImage(Bitmap(fields, 52)).pixel(0, 0), 0xff443322u);

  // The 12-byte core header: 16-bit sizes, three-byte colours.
  Bytes core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};
  Add(core, {0xff, 0, 0, 0, 0xff, 0});  // blue, green
  Add(core, {0x40, 0, 0, 0});           // pixels 0, 1
  const QImage coreBits = BitmapImage(Bitmap(core, 18));
  EXPECT_EQ(coreBits.pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(coreBits.pixel(1, 0), 0xff00ff00u);

  EXPECT_TRUE(BitmapImage(Bitmap(Bytes(10, 0), 0)).isNull());
}

TEST(ObjectPainter, BitmapsStretchIntoTheirRectangle) {
  const Bytes file = TwoByTwoBitmap();
  Canvas canvas;
  canvas.draw(Bitmap(Bytes(file.begin() + 14, file.end()), 48), {10, 10, 14, 14});
  EXPECT_EQ(canvas.touched(), (Rect{10, 10, 14, 14}));
  EXPECT_EQ(canvas.at(11, 11), kBlack);
  EXPECT_EQ(canvas.at(12, 11), kWhite);
  EXPECT_EQ(canvas.at(11, 12), kWhite);
  EXPECT_EQ(canvas.at(13, 13), kBlack);
}

TEST(ObjectPainter, EdgeRectangleCornerMarks) {
  // 2 mm from the edges of a 200 × 100 paper: d(2) = 47 dots; one-dot pen (0.04 mm).
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter painter(&image);
  CornerMarks marks{true, kEdgeRectangle, 0.04f, 0.04f, 2, 2, 10, 10};
  DrawCornerMarks(painter, marks, {0, 0, 200, 100}, 1);
  painter.end();
  // Drawn in black, as the cross marks are, to be seen on the white paper.
  constexpr QRgb kMarkPixel = 0xff000000;
  EXPECT_EQ(image.pixel(47, 47), kMarkPixel);   // top-left corner of the rectangle
  EXPECT_EQ(image.pixel(152, 47), kMarkPixel);  // top edge up to the right
  EXPECT_EQ(image.pixel(153, 50), kMarkPixel);  // right edge
  EXPECT_EQ(image.pixel(100, 47), kMarkPixel);  // vertical centre line from the top edge
  EXPECT_EQ(image.pixel(100, 52), kMarkPixel);
  EXPECT_EQ(image.pixel(60, 50), kMarkPixel);  // horizontal centre line
  EXPECT_EQ(image.pixel(46, 47), kGrey);
  EXPECT_EQ(image.pixel(60, 49), kGrey);
}

TEST(ObjectPainter, CrossCornerMarksAreCentredOnTheirPoint) {
  // X = Y = 1 mm, H = V = 1 mm: strokes from d(0.5) = 11 to 11 + d(1) = 34 at d(1) = 23;
  // printed with offsets (5, 3) subtracted.
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(kGrey);
  QPainter painter(&image);
  CornerMarks marks{true, kCrossMarks, 0.04f, 0.04f, 1, 1, 1, 1};
  DrawCornerMarks(painter, marks, {0, 0, 200, 100}, 1, {5, 3});
  painter.end();
  EXPECT_EQ(image.pixel(11 - 5, 23 - 3), kBlack);  // top-left horizontal stroke starts
  EXPECT_EQ(image.pixel(33 - 5, 23 - 3), kBlack);
  EXPECT_EQ(image.pixel(34 - 5, 23 - 3), kGrey);   // and leaves out its end
  EXPECT_EQ(image.pixel(23 - 5, 11 - 3), kBlack);  // vertical stroke through it
  EXPECT_EQ(image.pixel(23 - 5, 33 - 3), kBlack);
  EXPECT_EQ(image.pixel(200 - 11 - 5, 23 - 3), kBlack);  // top-right runs leftwards
  EXPECT_EQ(image.pixel(200 - 33 - 5, 23 - 3), kBlack);
  EXPECT_EQ(image.pixel(200 - 23 - 5, 100 - 11 - 3), kBlack);  // bottom-right runs upwards
}

// Damaged bitmap data is either refused or drawn whole; nothing is read outside it.
TEST(ObjectPainter, MutatedBitmapsAreDrawnOrRefused) {
  Bytes data = InfoHeader(5, -3, 4);
  AddZeros(data, 64);  // 16 colours
  for (int i = 0; i < 12; ++i) Add(data, {0x12, 0x34, 0x50, 0});
  std::mt19937 random(610);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = data;
    for (int i = 0; i < 3; ++i) bytes[random() % 48] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 40);
    if (round % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
    const auto offset = static_cast<std::int32_t>(random() % 200);
    const DrawingObject image = Bitmap(bytes, offset);
    const auto layout = DescribeBitmap(bytes, offset);
    const QImage picture = BitmapImage(image);
    ASSERT_EQ(picture.isNull(), !layout) << round;
    if (!layout) continue;
    EXPECT_EQ(picture.width(), layout->width);
    EXPECT_EQ(picture.height(), layout->height);
    Canvas canvas(8, 8);
    canvas.draw(image, {0, 0, 8, 8});
  }
}

}  // namespace
}  // namespace qv::image

int main(int argc, char** argv) {
  // Pictures only: no display, also when the test cases are listed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
