// The right pane's label image side as the program uses it: the image document and its edit
// view, with the file commands (New, Open, Save, Save As) the main window carries out for them.
#pragma once

#include <QString>
#include <memory>

#include "tool/app/image_pane.h"
#include "label/image_document.h"

namespace qv::image {
class CQV620PAPView;
}

class ImageViewPane : public ImagePane, private qv::image::DocumentHost {
 public:
  ImageViewPane(qv::papers::PaperTool& tool, qv::papers::MessageBox& messages);
  ~ImageViewPane() override;

  QWidget* widget() override;
  int objectCount() const override;
  int selectedObject() const override;
  bool selectedIsText() const override;
  bool cornerMarksOn() const override;
  bool clipboardHoldsObjects() const override;
  void newDocument() override;
  bool openFile(const QString& path) override;
  bool canClose() override;
  void runCommand(int id) override;
  void layOut() override;
  void setCornerMarkMethod(int method) override;

  qv::image::CQV620PAPDoc& document() { return document_; }
  qv::image::CQV620PAPView& view() { return *view_; }

 private:
  void updateViews(const qv::image::Rect* area) override;
  void paperSelected() override;
  void orientationChanged() override;
  // The framework's offer to save a modified image; false when the user cancels.
  bool saveModified();
  bool save(bool askForName);

  qv::papers::MessageBox& messages_;
  qv::image::CQV620PAPDoc document_;
  qv::image::CQV620PAPView* view_;
  QString path_;  // the file the image was opened from or last saved to
};
