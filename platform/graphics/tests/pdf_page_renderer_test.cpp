// PDF pages rendered ahead on threads: the same dots as one thread, whatever the order of asking.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/pdf_page_renderer.h"
#include "platform/testing/pdf_file.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::graphics {
namespace {

using qv::testing::ScopedEnv;

constexpr PdfRenderTarget kCard{QSize(1299, 2150), 600, false};
constexpr PdfRenderTarget kCardLandscape{QSize(2150, 1299), 600, false};
constexpr PdfRenderTarget kCardActualSize{QSize(1299, 2150), 600, true};

class PdfPageRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = QString::fromStdString((dir_.path() / "mixed.pdf").string());
    ASSERT_TRUE(qv::testing::WritePdf(dir_.path() / "mixed.pdf", qv::testing::MixedPdfPages(9)));
  }
  std::shared_ptr<PdfPageRenderer> Open(const char* threads) {
    const ScopedEnv env("QV620_RENDER_THREADS", threads);
    QString error;
    std::shared_ptr<PdfPageRenderer> renderer = PdfPageRenderer::Open(path_, error);
    EXPECT_TRUE(renderer) << error.toStdString();
    return renderer;
  }
  // Every page for the target, rendered in place, one after the other.
  std::vector<QImage> Reference(const PdfRenderTarget& target) {
    const auto renderer = Open("1");
    std::vector<QImage> pages;
    for (int i = 0; renderer && i < renderer->PageCount(); ++i) pages.push_back(renderer->Page(target, i));
    return pages;
  }

  qv::testing::TempDir dir_;
  QString path_;
};

TEST_F(PdfPageRendererTest, ThreadsRenderTheDotsOfOneThread) {
  for (const PdfRenderTarget& target : {kCard, kCardLandscape, kCardActualSize}) {
    SCOPED_TRACE(target.area.width());
    SCOPED_TRACE(target.actualSize);
    const std::vector<QImage> reference = Reference(target);
    ASSERT_EQ(reference.size(), 9u);
    for (const char* threads : {"2", "4"}) {
      SCOPED_TRACE(threads);
      const auto renderer = Open(threads);
      ASSERT_TRUE(renderer);
      renderer->RenderAhead(target, 0);
      for (int i = 0; i < renderer->PageCount(); ++i) {
        const QImage page = renderer->Page(target, i);
        ASSERT_FALSE(page.isNull()) << i;
        // Asked again, as every band of the page asks, it is the same picture.
        EXPECT_EQ(renderer->Page(target, i).constBits(), page.constBits()) << i;
        EXPECT_TRUE(page == reference[static_cast<std::size_t>(i)]) << "page " << i;
      }
    }
  }
}

TEST_F(PdfPageRendererTest, PagesFillTheAreaOneWayOrKeepTheirOwnSize) {
  const auto renderer = Open("3");
  ASSERT_TRUE(renderer);
  // Fitted: as wide or as tall as the area, within a dot.
  for (const PdfRenderTarget& target : {kCard, kCardLandscape}) {
    for (int i = 0; i < renderer->PageCount(); ++i) {
      const QImage page = renderer->Page(target, i);
      const bool fillsWidth = std::abs(page.width() - target.area.width()) <= 1;
      const bool fillsHeight = std::abs(page.height() - target.area.height()) <= 1;
      EXPECT_TRUE(fillsWidth || fillsHeight) << i << ": " << page.width() << " x " << page.height();
      EXPECT_LE(page.width(), target.area.width() + 1);
      EXPECT_LE(page.height(), target.area.height() + 1);
    }
  }
  // At their own size: 25/3 dots a point, cut to the area. Page 4 is 72 points square.
  const QImage tiny = renderer->Page(kCardActualSize, 3);
  EXPECT_EQ(tiny.size(), QSize(600, 600));
  const QImage a4 = renderer->Page(kCardActualSize, 1);
  EXPECT_EQ(a4.size(), kCardActualSize.area);
  const QImage turned = renderer->Page(kCardActualSize, 2);  // 420 × 297 points, turned a quarter
  EXPECT_EQ(turned.size(), QSize(1299, 2150));
}

// Two documents printed in turn: each lets the other's pages go and starts again when asked.
TEST_F(PdfPageRendererTest, DocumentsAskedInTurnStillGiveTheirPages) {
  const std::vector<QImage> reference = Reference(kCard);
  const auto first = Open("4");
  const auto second = Open("4");
  ASSERT_TRUE(first && second);
  for (int i = 0; i < first->PageCount(); ++i) {
    EXPECT_TRUE(first->Page(kCard, i) == reference[static_cast<std::size_t>(i)]) << "first, page " << i;
    EXPECT_TRUE(second->Page(kCard, i) == reference[static_cast<std::size_t>(i)]) << "second, page " << i;
  }
  // Going back to an earlier page renders it again.
  EXPECT_TRUE(first->Page(kCard, 0) == reference[0]);
}

// A job that ends early (a failed port, an error) drops its renderer while pages are rendered
// ahead: that must not wait for them, nor crash.
TEST_F(PdfPageRendererTest, NoMoreThreadsThanPages) {
  const struct {
    int pages;
    const char* threads;
    int used;
  } cases[] = {{1, "4", 1}, {1, "1", 1}, {3, "4", 3}, {9, "4", 4}, {9, "1", 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(qv::testing::WritePdf(dir_.path() / "pages.pdf", qv::testing::MixedPdfPages(c.pages)));
    const ScopedEnv env("QV620_RENDER_THREADS", c.threads);
    QString error;
    const auto renderer = PdfPageRenderer::Open(QString::fromStdString((dir_.path() / "pages.pdf").string()), error);
    ASSERT_TRUE(renderer) << error.toStdString();
    EXPECT_EQ(renderer->Threads(), c.used) << c.pages << " pages, " << c.threads << " threads";
  }
}

TEST_F(PdfPageRendererTest, DroppedWhilePagesAreRenderedAhead) {
  for (int round = 0; round < 3; ++round) {
    auto renderer = Open("4");
    ASSERT_TRUE(renderer);
    renderer->RenderAhead(kCardActualSize, 0);
    if (round == 1) renderer->Page(kCardActualSize, 0);
    renderer.reset();
  }
}

TEST(PdfRenderThreads, TakenFromTheEnvironmentWhenSensible) {
  int fallback = 0;
  {
    const ScopedEnv env("QV620_RENDER_THREADS", nullptr);
    fallback = PdfRenderThreads();
  }
  EXPECT_GE(fallback, 1);
  EXPECT_LE(fallback, 4);
  const struct {
    const char* value;
    int threads;
  } cases[] = {{"1", 1}, {"3", 3}, {"64", 64}, {"0", fallback}, {"65", fallback}, {"-2", fallback}, {"4x", fallback}, {"", fallback}, {"many", fallback}};
  for (const auto& c : cases) {
    const ScopedEnv env("QV620_RENDER_THREADS", c.value);
    EXPECT_EQ(PdfRenderThreads(), c.threads) << '"' << c.value << '"';
  }
}

}  // namespace
}  // namespace qv::graphics
