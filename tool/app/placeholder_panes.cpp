// The stand-in views of the right pane.
#include "tool/app/placeholder_panes.h"

#include <QHeaderView>
#include <QPainter>

#include "platform/codepage/codepage.h"

namespace {
// Draws two simple views of the right pane: a paper list with three columns and the current paper
// as a white page. Both keep a reference to the PaperTool, which must outlive them; the page reads
// it at each paint, the list's rows at each rebuild. The user's choices leave the list through
// makePaperCurrent and editPaper, while rebuild and selectRow move the current row with the tree's
// signals blocked.
QString Name(const std::string& ansi) { return QString::fromStdString(qv::WideToUtf8(qv::AnsiToWide(ansi))); }

// The current paper drawn as a white page on grey, turned for landscape.
class PageWidget : public QWidget {
 public:
  PageWidget(qv::papers::PaperTool& tool) : tool_(tool) {
    setObjectName(QStringLiteral("CQV620PAPView"));
    setAccessibleName(QStringLiteral("イメージ編集"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // With no valid current paper only the grey ground is drawn.
    if (tool_.currentPaper() < 0 || tool_.currentPaper() >= tool_.paperCount()) return;
    const auto& paper = tool_.paper(tool_.currentPaper()).record;
    double width = paper.width, length = paper.length;
    if (tool_.orientation() == 2) std::swap(width, length);
    // Keeps zero out of the divisions below.
    if (width <= 0 || length <= 0) return;
    // Leaves 20 pixels on each side and takes the tighter ratio. A 440 x 640 view and a 100000 x
    // 148000 paper give 0.004 and about 0.00405, so the page is 400 x 592.
    double scale = std::min((this->width() - 40) / width, (height() - 40) / length);
    QRectF page(20, 20, width * scale, length * scale);
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(page);
  }

 private:
  qv::papers::PaperTool& tool_;
};
}  // namespace

PlainPaperList::PlainPaperList(qv::papers::PaperTool& tool) : tool_(tool), tree_(new QTreeWidget) {
  tree_->setObjectName(QStringLiteral("CFormList"));
  tree_->setAccessibleName(QStringLiteral("用紙リスト"));
  tree_->setRootIsDecorated(false);
  tree_->setHeaderLabels({QStringLiteral("用紙名"), QStringLiteral("幅"), QStringLiteral("長さ")});
  // The callback is set after construction, so it is tested at each double-click.
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this] {
    if (editPaper) editPaper();
  });
  // The item is null when no row is current. A row that is the tool's current paper already is not
  // reported again.
  QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* item) {
    int row = item ? tree_->indexOfTopLevelItem(item) : -1;
    if (row >= 0 && row != tool_.currentPaper() && makePaperCurrent) makePaperCurrent(row);
  });
}

void PlainPaperList::rebuild() {
  // Without this, clearing and filling the tree could call makePaperCurrent in the middle of the
  // rebuild.
  QSignalBlocker quiet(tree_);
  tree_->clear();
  for (int i = 0; i < tool_.paperCount(); ++i) {
    const auto& paper = tool_.paper(i).record;
    auto* item = new QTreeWidgetItem(tree_);
    item->setText(0, Name(tool_.paper(i).name));
    // A stored 100000 shows as 100.0.
    item->setText(1, QString::number(paper.width / 1000.0, 'f', 1));
    item->setText(2, QString::number(paper.length / 1000.0, 'f', 1));
  }
  // An index outside the list gives a null item, and no row is made current.
  if (QTreeWidgetItem* current = tree_->topLevelItem(tool_.currentPaper())) tree_->setCurrentItem(current);
}

void PlainPaperList::selectRow(int index) {
  QSignalBlocker quiet(tree_);
  if (QTreeWidgetItem* item = tree_->topLevelItem(index)) tree_->setCurrentItem(item);
}

EmptyPageView::EmptyPageView(qv::papers::PaperTool& tool) : widget_(new PageWidget(tool)) {}

void EmptyPageView::layOut() { widget_->update(); }
