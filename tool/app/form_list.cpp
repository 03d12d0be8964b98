// Drawing, selection and the context menu of the paper list view.
#include "tool/app/form_list.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

#include "papers/paper_list_columns.h"

namespace qv::app {

using namespace qv::papers;

namespace {
// Draws the paper list and turns what the user does in it into requests. PaperListModel reads
// names and cell texts from the tool at each call and keeps only the form and column count, so a
// change in the tool reaches the screen through reset(). CFormList sizes its columns from that
// model, paints whole rows itself in drawRow, and asks logic_ which commands are enabled and
// whether a new selection stands. The quiet_ flag marks selection changes the list makes itself,
// which skip that question.
constexpr int kIconSize = 16;
constexpr int kIconGap = 2;  // between the row's edge and its icon
constexpr int kLabelStart = kIconGap + kIconSize + kIconGap;  // the label's text starts after its icon
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

QPixmap PaperRowIcon() {
  // Drawn on red, which is then made transparent, as the list's pictures are kept.
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 0));
  QPainter p(&image);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(Qt::white);
  // The outline takes one pixel more than the given size, so this covers x 2 to 13 and y 0 to 15,
  // the icon's full height.
  p.drawRect(2, 0, 11, 15);
  p.setPen(QColor(0, 0, 160));
  for (int y = 3; y <= 12; y += 3) p.drawLine(4, y, 11, y);
  p.end();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 0)));
  return pixmap;
}

// A valid parent is a row of this flat table and has no children; without the 0 the tree view
// would look for rows below rows.
int PaperListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tool_.paperCount(); }
int PaperListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant PaperListModel::data(const QModelIndex& index, int role) const {
  // The tool may have fewer papers than the view still knows of until the next reset, so a row
  // past the end gives an empty value instead of reaching tool_.paper().
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= tool_.paperCount()) return {};
  const Paper& paper = tool_.paper(index.row());
  return FromUtf8(CellText(paper.record, paper.name, form_, index.column()));
}

QVariant PaperListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return FromUtf8(ListHeader(form_, section));
}

// The rows need no reloading since data() reads the tool; the reset makes the view drop its old
// indexes and selection. Without withColumns the form and column count stay as last read.
void PaperListModel::reset(bool withColumns) {
  beginResetModel();
  if (withColumns) {
    form_ = tool_.form();
    columns_ = ListColumnCount(form_);
  }
  endResetModel();
}

CFormList::CFormList(PaperTool& tool, PaperListHost& host, QWidget* parent)
    : QTreeView(parent), tool_(tool), logic_(tool, host), model_(tool), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("CFormList"));
  setAccessibleName(QStringLiteral("用紙リスト"));
  setModel(&model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  header()->setSectionsClickable(false);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  rowIcon_ = PaperRowIcon();
  // Enter on the list opens the paper as a double click does.
  for (QKeySequence enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
    connect(new QShortcut(enter, this, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
            [this] { emit editPaperRequested(); });

  menu_->setObjectName(QString::number(kMenuPaperList));
  for (const ListMenuItem& item : PaperListMenu()) {
    if (item.command == 0) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(FromUtf8(item.text));
    action->setObjectName(QString::number(item.command));
    action->setStatusTip(FromUtf8(item.prompt));
    int command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    actions_[command] = action;
  }
  connect(menu_, &QMenu::aboutToShow, this, &CFormList::updateCommands);
  tool_.subscribe(*this);
}

CFormList::~CFormList() { tool_.unsubscribe(*this); }

void CFormList::currentPaperChanged() {
  // When the list's own selection led to the change the row already matches, and nothing is
  // selected or scrolled again.
  if (selectedRow() != tool_.currentPaper()) selectRow(tool_.currentPaper());
}

void CFormList::initialUpdate() {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, ListBackground());
  colours.setColor(QPalette::Text, TextColour());
  setPalette(colours);
  rebuild();
}

// Each column is sized from its header and its widest cell over all papers, measured through the
// model, so the model has to be reset before this runs.
void CFormList::buildColumns() {
  QFontMetrics metrics(font());
  for (int column = 0; column < model_.columnCount(); ++column) {
    int widest = 0;
    for (int row = 0; row < model_.rowCount(); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(model_.data(model_.index(row, column), Qt::DisplayRole).toString()));
    const int header = metrics.horizontalAdvance(FromUtf8(ListHeader(model_.form(), column)));
    // this-> is needed because the local header hides the method.
    this->header()->resizeSection(column, ListColumnWidth(column, header, widest, kLabelStart));
  }
}

// The columns come first: reset(true) takes the form that buildColumns measures by. refillRows
// then resets the rows once more and selects the current paper, whose selection the first reset
// had cleared.
void CFormList::rebuild() {
  quiet_ = true;
  model_.reset(true);
  buildColumns();
  quiet_ = false;
  refillRows();
  viewport()->update();
}

void CFormList::refillRows() {
  quiet_ = true;
  model_.reset(false);
  quiet_ = false;
  // The current paper's row comes back selected.
  selectRow(tool_.currentPaper());
}

// An index outside the rows, −1 included, leaves the selection as it is. quiet_ has to cover
// setCurrentIndex because selectionChanged runs inside that call; it is a plain flag, so it is
// false afterwards whatever it was before.
void CFormList::selectRow(int index) {
  if (index < 0 || index >= model_.rowCount()) return;
  quiet_ = true;
  QModelIndex row = model_.index(index, 0);
  selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(row);
  quiet_ = false;
}

int CFormList::selectedRow() const {
  QModelIndex current = currentIndex();
  if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {})) return -1;
  return current.row();
}

QAction* CFormList::action(int command) const {
  auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void CFormList::updateCommands() {
  int selected = selectedRow();
  for (auto& [command, action] : actions_) action->setEnabled(logic_.enabled(command, selected));
}

void CFormList::runCommand(int command) {
  logic_.run(command, selectedRow());
  updateCommands();
}

void CFormList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  // selected holds only the rows newly selected, so a pure deselection ends here without a
  // question.
  if (quiet_ || selected.isEmpty()) return;
  int row = selected.indexes().first().row();
  bool selectedFocused = currentIndex().row() == row && selectionModel()->isRowSelected(row, {});
  // A returned row is the one to go back to; selectRow sets it quietly, so undoing the choice does
  // not ask again.
  if (std::optional<int> back = logic_.selectionChanged(selectedFocused, selectedRow())) selectRow(*back);
  updateCommands();
}

void CFormList::contextMenuEvent(QContextMenuEvent* event) {
  // A menu opened from the keyboard has no useful mouse position, so it opens near the list's top
  // left corner.
  QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5)) : event->globalPos();
  updateCommands();
  menu_->exec(at);
}

void CFormList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  emit editPaperRequested();
}

void CFormList::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  clientWidth_ = viewport()->width();
}

// Replaces the tree view's own row painting: background, grid, icon, texts and focus frame are
// laid down in that order, each over the one before.
void CFormList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  int row = index.row();
  int columns = model_.columnCount();
  // Before the first reset(true) there are no sections whose positions could be asked.
  if (columns == 0) return;
  int left = header()->sectionViewportPosition(0);
  int last = columns - 1;
  int right = header()->sectionViewportPosition(last) + header()->sectionSize(last);
  // The highlight always reaches the window's right edge.
  right = std::max(right, std::max(clientWidth_, viewport()->width()));
  QRect rowRect(left, option.rect.top(), right - left, option.rect.height());

  bool highlighted = selectionModel()->isRowSelected(row, {});
  // The selection is shown as if focused even when the view has no focus.
  QColor fill = highlighted ? palette().color(QPalette::Active, QPalette::Highlight) : TextBackground();
  QColor ink = highlighted ? palette().color(QPalette::Active, QPalette::HighlightedText) : TextColour();
  painter->save();
  painter->fillRect(rowRect, fill);

  // Grid lines: under the row and at every column's right edge.
  painter->setPen(QColor(0xC0, 0xC0, 0xC0));
  painter->drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());
  for (int column = 0; column < columns; ++column) {
    // A section at 100 that is 50 wide has its last pixel column at 149.
    int edge = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
    painter->drawLine(edge, rowRect.top(), edge, rowRect.bottom());
  }

  QRect iconRect(left + kIconGap, rowRect.top() + (rowRect.height() - kIconSize) / 2, kIconSize, kIconSize);
  if (highlighted) {
    // The copy shares its pixels with rowIcon_ until it is painted on, so the stored icon stays
    // untinted. SourceAtop tints only the icon's opaque pixels and leaves its transparent
    // surroundings clear.
    QPixmap blended = rowIcon_;
    QPainter blend(&blended);
    blend.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = fill;
    half.setAlpha(128);
    blend.fillRect(blended.rect(), half);
    blend.end();
    painter->drawPixmap(iconRect.topLeft(), blended);
  } else {
    painter->drawPixmap(iconRect.topLeft(), rowIcon_);
  }

  painter->setPen(ink);
  painter->setFont(font());
  QFontMetrics metrics(font());
  auto widthOf = [&metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  };
  for (int column = 0; column < columns; ++column) {
    int x = header()->sectionViewportPosition(column);
    int width = header()->sectionSize(column);
    QRect cell(x, rowRect.top(), width, rowRect.height());
    // Moves the left edge only: a first column 120 wide keeps its right edge and has 100 pixels
    // left for inset and text.
    if (column == 0) cell.setLeft(left + kLabelStart);
    int inset = CellInset(column);
    QRect textRect = cell.adjusted(inset, 0, -inset, 0);
    if (textRect.width() <= 0) continue;
    std::string text = model_.data(model_.index(row, column), Qt::DisplayRole).toString().toStdString();
    std::string shown = ElideCellText(text, textRect.width(), widthOf);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(shown));
  }

  if (currentIndex().row() == row && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Kept one pixel short at the right and bottom so that the frame does not cover the grid line
    // under the row.
    focus.rect = rowRect.adjusted(0, 0, -1, -1);
    focus.backgroundColor = fill;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
  }
  painter->restore();
}

}  // namespace qv::app
