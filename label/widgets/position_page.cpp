// The position page (149).
#include "label/widgets/position_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "label/editing/editor_texts.h"
#include "label/properties/property_texts.h"
#include "label/widgets/up_down_control.h"

namespace qv::image {
namespace {
using Logic = PositionPageLogic;
}  // namespace

// Edits the start and end coordinates of an object, with the four edges handled alike by one
// group-building lambda. The edge value is the index into the edge table, the edits and the
// up-down controls, so a row's widgets and its logic stay matched. Typing and stepping go to the
// logic object that initialise creates, and steps are written back to the edits. The sheet calls
// check, which rereads the edits, before apply.
CPosSet::CPosSet(PropertySheetContext& context, QWidget* parent) : PropertyPage(kPositionPageId, text::kPositionTitle, context, parent) {
  auto* layout = new QVBoxLayout(this);
  auto addGroup = [&](const char* title, std::array<std::pair<Logic::Edge, const char*>, 2> rows) {
    auto* group = new QGroupBox(QString::fromUtf8(title));
    auto* grid = new QGridLayout(group);
    int line = 0;
    for (auto [edge, labelText] : rows) {
      const Logic::EdgeSpec& spec = Logic::Edges()[edge];
      auto* label = new QLabel(QString::fromUtf8(labelText));
      auto* edit = new QLineEdit;
      edit->setObjectName(QString::number(spec.editId));
      edit->setMaxLength(Logic::kMaxChars);
      edit->setFixedWidth(64);
      label->setBuddy(edit);
      auto* upDown = new UpDownControl;
      upDown->setObjectName(QString::number(spec.upDownId));
      upDown->setAccessibleName(label->text().remove('&'));
      grid->addWidget(label, line, 0);
      grid->addWidget(edit, line, 1);
      grid->addWidget(upDown, line, 2);
      grid->addWidget(new QLabel(QString::fromUtf8(text::kMillimetres)), line, 3);
      grid->setColumnStretch(4, 1);
      edits_[edge] = edit;
      upDowns_[edge] = upDown;
      // A plain copy for the lambdas below: edge is a structured binding, which lambdas cannot
      // capture before C++20.
      const Logic::Edge e = edge;
      connect(edit, &QLineEdit::textEdited, this, [this, e](const QString& typed) {
        if (!logic_) return;
        // The edits are not rewritten while the user types, so a half-typed number and the cursor
        // stay as they are.
        logic_->typed(e, typed.toStdString());
        emit changed();
      });
      connect(upDown, &UpDownControl::stepped, this, [this, e](int step) {
        if (!logic_) return;
        logic_->stepped(e, step);
        // All four texts are refreshed, not just the stepped one, so the edits show whatever the
        // logic now holds.
        showTexts();
        emit changed();
      });
      ++line;
    }
    layout->addWidget(group);
  };
  // Each group fills its own grid from row 0: X first, then Y.
  addGroup(text::kStartGroup, {{{Logic::StartX, text::kStartX}, {Logic::StartY, text::kStartY}}});
  addGroup(text::kEndGroup, {{{Logic::EndX, text::kEndX}, {Logic::EndY, text::kEndY}}});
  layout->addStretch(1);
}

void CPosSet::initialise() {
  // Replaces any earlier logic, so edits not yet applied are dropped and the texts come from the
  // record again.
  logic_.emplace(context_.record());
  showTexts();
}

void CPosSet::showTexts() {
  // setText raises no textEdited, so this neither feeds the logic nor marks the sheet as changed.
  for (int e = 0; e < Logic::kEdgeCount; ++e) edits_[e]->setText(QString::fromStdString(logic_->text(static_cast<Logic::Edge>(e))));
}

void CPosSet::readEdits() const {
  for (int e = 0; e < Logic::kEdgeCount; ++e) {
    const auto edge = static_cast<Logic::Edge>(e);
    const std::string shown = edits_[e]->text().toStdString();
    // Only text that differs from the logic's is passed on; an edge nobody touched is not treated
    // as typed.
    if (shown != logic_->text(edge)) logic_->typed(edge, shown);
  }
}

std::optional<Refusal> CPosSet::check() const {
  // A page that was never initialised has nothing to refuse.
  if (!logic_) return std::nullopt;
  readEdits();
  return logic_->check();
}

// Unlike the pen page, this step can itself refuse: it gets the message box, and its result tells
// the sheet whether to stop. It needs an initialised page.
bool CPosSet::apply() { return logic_->apply(context_.view, context_.index, context_.messages); }

}  // namespace qv::image
