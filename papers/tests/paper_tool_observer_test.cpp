// A window subscribed to the tool hears of every change once, after it is complete, and of
// nothing that did not change.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "papers/paper_table_edits.h"
#include "papers/paper_tool.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::ToolStoreTest;

// Writes down each call together with what the tool shows at that moment.
class RecordingObserver : public PaperToolObserver {
 public:
  explicit RecordingObserver(const PaperTool& tool) : tool_(tool) {}
  void papersChanged() override { heard.push_back("papers " + std::to_string(tool_.paperCount())); }
  void currentPaperChanged() override { heard.push_back("current " + std::to_string(tool_.currentPaper())); }
  void printerChanged() override { heard.push_back("printer " + tool_.printerName()); }
  void heldPaperChanged() override { heard.push_back(tool_.heldPaper() ? "held" : "held none"); }
  std::vector<std::string> take() { return std::exchange(heard, {}); }

  std::vector<std::string> heard;

 private:
  const PaperTool& tool_;
};

using Heard = std::vector<std::string>;

class ObserverTest : public ToolStoreTest {
 protected:
  void SetUp() override {
    UseTable({Paper("A", 55), Paper("B", 60), Paper("C", 70)});
    tool.builtInWhenUnstored = true;
    tool.subscribe(observer);
  }
  RecordingObserver observer{tool};
};

TEST_F(ObserverTest, EachEditIsHeardOnceWithItsStore) {
  ASSERT_TRUE(AppendPaper(tool, Paper("D", 80), "D"));
  EXPECT_EQ(observer.take(), (Heard{"papers 4", "current 3"}));

  tool.setCurrentPaper(1);
  EXPECT_EQ(observer.take(), (Heard{"current 1"}));
  tool.setCurrentPaper(1);  // no change
  tool.setCurrentPaper(9);  // no such paper
  EXPECT_EQ(observer.take(), Heard{});

  ASSERT_TRUE(CutPaper(tool, 2));
  EXPECT_EQ(observer.take(), (Heard{"papers 3", "current 0", "held"}));
  ASSERT_TRUE(PastePaper(tool, 0));
  EXPECT_EQ(observer.take(), (Heard{"papers 4", "current 1", "held none"}));

  // Registering the current paper's values: the papers change, the current paper stays.
  PaperValues values = LoadPaperValues(tool.paper(1).record, tool.paper(1).name, tool.form());
  values.head2Density = 3;
  ASSERT_TRUE(RegisterPaper(tool, 1, values));
  EXPECT_EQ(observer.take(), (Heard{"papers 4"}));
  EXPECT_EQ(tool.paper(1).record.head2Density, 3);
}

TEST_F(ObserverTest, RefusalsAreNotHeard) {
  EXPECT_FALSE(tool.edit([](PaperEdit& draft) {
    draft.papers.clear();
    draft.currentPaper = 5;
    return false;
  }));
  EXPECT_EQ(tool.paperCount(), 3);
  PaperValues duplicate = LoadPaperValues(tool.paper(0).record, "B", tool.form());
  EXPECT_FALSE(RegisterPaper(tool, 0, duplicate));
  EXPECT_FALSE(MoveToTop(tool, 0));
  EXPECT_FALSE(tool.selectPrinter(7));
  EXPECT_EQ(observer.take(), Heard{});
}

TEST_F(ObserverTest, AFailedStoreIsHeardWithThePapersKeptInMemory) {
  LoseCurrentPrinter();
  EXPECT_EQ(observer.take(), (Heard{"printer no such printer"}));
  EXPECT_FALSE(MoveToBottom(tool, 0));
  EXPECT_EQ(observer.take(), (Heard{"papers 3", "current 2"}));
  EXPECT_EQ(NameOfRecord(tool.paper(2).record, tool.platform), "A");
}

TEST_F(ObserverTest, PrinterChangeIsHeardWithItsPapers) {
  ASSERT_TRUE(tool.enumeratePrinters("ZAM QV-620"));
  observer.take();
  int other = tool.printers()[0].name == "ZAM QV-610" ? 0 : 1;
  tool.setCurrentPaper(0);
  ASSERT_TRUE(tool.selectPrinter(other));
  // The one-head printer offers its 13 built-in papers and selects its default paper, the first.
  EXPECT_EQ(observer.take(), (Heard{"printer ZAM QV-610", "papers 13"}));
}

TEST_F(ObserverTest, AnObserverThatLeftHearsNothing) {
  RecordingObserver second(tool);
  tool.subscribe(second);
  tool.subscribe(second);  // once is enough
  tool.setCurrentPaper(2);
  EXPECT_EQ(second.take(), (Heard{"current 2"}));
  tool.unsubscribe(second);
  tool.setCurrentPaper(1);
  EXPECT_EQ(second.take(), Heard{});
  EXPECT_EQ(observer.take(), (Heard{"current 2", "current 1"}));
}

}  // namespace
}  // namespace qv::papers
