// The paper list view: one owner-drawn report row per paper of the current printer, 24 or 16
// columns by model, the selection rule with the object question and context menu 108.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <map>

#include "papers/paper_list.h"
#include "papers/paper_rules.h"

class QMenu;

namespace qv::app {

// Row i is paper i of the tool; nothing is copied out of it.
class PaperListModel : public QAbstractTableModel {
 public:
  explicit PaperListModel(qv::papers::PaperTool& tool) : tool_(tool) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Columns of the current printer's model and the rows of its papers, from scratch.
  void reset(bool withColumns);
  qv::papers::HeadForm form() const { return form_; }

 private:
  qv::papers::PaperTool& tool_;
  qv::papers::HeadForm form_ = qv::papers::HeadForm::TwoHead;
  int columns_ = 0;
};

// Follows the tool: a changed table or printer rebuilds it, another current paper moves the
// selection there (without a question).
class CFormList : public QTreeView, public qv::papers::PaperToolObserver {
  Q_OBJECT
 public:
  CFormList(qv::papers::PaperTool& tool, qv::papers::PaperListHost& host, QWidget* parent = nullptr);
  ~CFormList() override;

  void papersChanged() override { rebuild(); }
  void printerChanged() override { rebuild(); }
  void currentPaperChanged() override;
  void heldPaperChanged() override { updateCommands(); }

  // Once, when first shown: colours and grid, then rebuild.
  void initialUpdate();
  // Columns of the current printer's model, then the rows.
  void rebuild();
  void refillRows();
  // Selected and focused, scrolled into view, without asking anything.
  void selectRow(int index);
  // The row both selected and focused; −1 for none.
  int selectedRow() const;
  // The commands of menu 108 ("32806" … "32809"), enabled by the list's rules.
  QAction* action(int command) const;
  QMenu* contextMenu() const { return menu_; }
  void updateCommands();

  static QColor ListBackground() { return QColor(0x80, 0x80, 0x80); }
  static QColor TextBackground() { return QColor(0xFF, 0xFF, 0xC0); }  // 0xC0FFFF as BGR
  static QColor TextColour() { return Qt::black; }

 signals:
  void editPaperRequested();

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void buildColumns();
  void runCommand(int command);

  qv::papers::PaperTool& tool_;
  qv::papers::PaperListLogic logic_;
  PaperListModel model_;
  QMenu* menu_;
  std::map<int, QAction*> actions_;
  QPixmap rowIcon_;
  int clientWidth_ = 0;
  bool quiet_ = false;  // selection set by the list itself: no question
};

// The small sheet-with-lines picture drawn at the start of every row (16 × 16).
QPixmap PaperRowIcon();

}  // namespace qv::app
