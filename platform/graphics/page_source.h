// Pages from files: images (PNG, BMP, JPEG) and the pages of PDF documents, each with the
// drawer that places it on the printable area.
#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

#include "platform/graphics/print_job.h"

namespace Poppler {
class Document;
}

namespace qv::graphics {

enum class PagePlacement {
  Fit,         // scaled to fit keeping proportions, centred; 1:1 when the size already matches
  ActualSize,  // images at their own resolution from the top-left (PDF pages still fit)
};

class PageSource {
 public:
  // Reads every page of the file: one for an image, one per page of a PDF. False with error
  // set when the file cannot be read or is of no supported type.
  static bool Load(const QString& path, std::vector<PageSource>& pages, QString& error);

  // Draws the page on the printable area of geometry.
  PageDrawer Drawer(PagePlacement placement) const;

  bool IsPdf() const { return document_ != nullptr; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;                                 // images: opaque, BGR888
  std::shared_ptr<Poppler::Document> document_;  // PDF pages
  int pageIndex_ = 0;
};

// The image flattened onto white and converted to the band's pixel format.
QImage OpaqueBgrImage(const QImage& image);

}  // namespace qv::graphics
