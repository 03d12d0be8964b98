// The text editor (156): the selected text object's text in a multi-line edit.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace qv::image {

class CTextEditDlg : public QDialog {
  Q_OBJECT
 public:
  // storedText: the object's text in the system code page, CR LF line breaks.
  explicit CTextEditDlg(const std::string& storedText, QWidget* parent = nullptr);
  // After OK: the text the object keeps (empty: no text).
  std::string storedText() const;

 private:
  QPlainTextEdit* edit_;
};

}  // namespace qv::image
