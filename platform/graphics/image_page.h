// A picture file (PNG, BMP, JPEG) as a page: checked when the job is put together, decoded only
// when its page is drawn, and let go with the page.
#pragma once

#include <QString>

#include "platform/graphics/print_job.h"
#include "platform/graphics/stored_resolution.h"

namespace qv::graphics {

enum class PagePlacement;

// The most pixels a picture may have (134 megapixels; Qt's decoders count four bytes a pixel
// against their memory limit): larger ones are refused from their header alone.
inline constexpr long long kMostPicturePixels = 512LL * 1024 * 1024 / 4;

class ImagePage {
 public:
  // Checks that the file is a picture of a supported type whose header gives a size that can be
  // decoded. False with error set when it cannot print.
  static bool Open(const QString& path, ImagePage& page, QString& error);

  // Decodes the picture for a page of geometry and gives the drawer that holds it. A picture
  // within Qt's usual memory limit is decoded whole and drawn as it always was; a larger one is
  // decoded at the size it is drawn at (only the part that lands on the page) and copied dot
  // for dot. Null with error set when the picture turns out damaged or too large.
  PageDrawer Decode(PagePlacement placement, const PageGeometry& geometry, QString& error) const;

 private:
  PageDrawer DecodeLarge(PagePlacement placement, const PageGeometry& geometry, QString& error) const;

  QString path_;
  StoredResolution resolution_;
};

}  // namespace qv::graphics
