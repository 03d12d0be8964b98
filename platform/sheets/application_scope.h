// The Qt application a sheet needs: the caller's when it has one, else one made for the
// sheet and removed afterwards. Either way Qt's own texts are Japanese while the sheet runs.
#pragma once

#include <QTranslator>
#include <memory>

class QApplication;

namespace qv::sheets {

class ApplicationScope {
 public:
  ApplicationScope();
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

  // False when no application could be had (no display to show windows on).
  bool ready() const { return ready_; }

 private:
  std::unique_ptr<QApplication> owned_;
  std::unique_ptr<QTranslator> translator_;
  bool ready_ = false;
};

}  // namespace qv::sheets
