// The new-paper wizard's window: page 1 (dialog 103, name and type) and page 2 (dialog 104,
// size and margins with the paper illustration), each with its help text.
#pragma once

#include <QFont>
#include <QRect>
#include <QWizard>
#include <QWizardPage>
#include <array>

#include "papers/new_paper_wizard.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace qv::app {

class SpinEdit;

class CCreateFormPage1 : public QWizardPage {
  Q_OBJECT
 public:
  CCreateFormPage1(qv::papers::NewPaperWizard& logic, QWidget* parent = nullptr);
  void initializePage() override;
  bool validatePage() override;

 private:
  qv::papers::NewPaperWizard& logic_;
  QLineEdit* name_;
  QComboBox* type_;
  QPlainTextEdit* help_;
};

class CCreateFormPage2 : public QWizardPage {
  Q_OBJECT
 public:
  CCreateFormPage2(qv::papers::NewPaperWizard& logic, QWidget* parent = nullptr);
  void initializePage() override;
  bool validatePage() override;

 private:
  qv::papers::NewPaperWizard& logic_;
  std::array<SpinEdit*, 6> boxes_{};
  QPlainTextEdit* help_;
};

class CCreateFormSheet : public QWizard {
  Q_OBJECT
 public:
  CCreateFormSheet(qv::papers::PaperTool& tool, QWidget* parent = nullptr);
  qv::papers::NewPaperWizard& logic() { return logic_; }

 private:
  qv::papers::NewPaperWizard logic_;
};

// Runs the wizard modally; true when it ended with Finish (the new paper is then current).
bool RunNewPaperWizard(qv::papers::PaperTool& tool, QWidget* parent);

// Bitmap 320: a paper with the print direction, its length, width, margins and printable area.
QPixmap PaperIllustration();

// Where the illustration puts the paper, its printable area and the four margins' labels (上,
// 下, 左, 右), each label in the middle of its margin, clear of both outlines; and the font of
// its labels.
struct PaperIllustrationLayout {
  QRect paper, printable;
  QRect top, bottom, left, right;
};
PaperIllustrationLayout IllustrationLayout();
QFont IllustrationFont();

}  // namespace qv::app
