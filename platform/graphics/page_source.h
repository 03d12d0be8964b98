// Pages from files: images (PNG, BMP, JPEG) and the pages of PDF documents, each with the
// drawer that places it on the printable area.
#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

#include "platform/graphics/image_page.h"
#include "platform/graphics/print_job.h"

namespace qv::graphics {

class PdfPageRenderer;

enum class PagePlacement {
  Fit,         // scaled to fit keeping proportions, centred; 1:1 when the size already matches
  ActualSize,  // from the top-left: images at their own resolution, PDF pages a point to 1/72 inch
};

class PageSource {
 public:
  // Finds every page of the file: one for an image, one per page of a PDF. False with error
  // set when the file cannot be read or is of no supported type. A picture is only checked
  // here; it is decoded when its page is drawn.
  static bool Load(const QString& path, std::vector<PageSource>& pages, QString& error);

  // Readies the page for the printable area and gives its drawer; a picture is
  // decoded now and let go with the drawer, a PDF page and the ones after it start rendering.
  // Null with error set when the picture turns out damaged.
  PageDrawer Drawer(PagePlacement placement, const PageGeometry& printable, QString& error) const;

  bool IsPdf() const { return pdf_ != nullptr; }

 private:
  ImagePage image_;                       // images
  std::shared_ptr<PdfPageRenderer> pdf_;  // PDF pages
  int pageIndex_ = 0;
};

// Whether path is a regular file that begins as a PDF document does.
bool LooksLikePdf(const QString& path);

// The image flattened onto white and converted to the band's pixel format.
QImage OpaqueBgrImage(const QImage& image);

}  // namespace qv::graphics
