// Picture pages: the header check at load, the decode when the page is drawn, and the placing.
#include "platform/graphics/image_page.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/graphics/fit_centred.h"
#include "platform/graphics/page_memory.h"
#include "platform/graphics/page_source.h"
#include "platform/graphics/picture_reader.h"

namespace qv::graphics {
namespace {

constexpr double kInchesPerMetre = 100.0 / 2.54;

// Pictures Qt's usual limit refuses whole are decoded under this one, in megabytes.
constexpr int kLargePictureMegabytes = static_cast<int>(kMostPicturePixels * 4 / (1024 * 1024));

bool IsPictureFormat(const QByteArray& name) {
  const QByteArray format = name.toLower();
  return format == "png" || format == "bmp" || format == "jpeg" || format == "jpg";
}

// Whether an image at imageDpi is at the printer's resolution for a page of extent dots: its
// scale differs from 1:1 by less than half a dot over the whole extent. BMP stores 600 dpi as
// 23622 dots per metre (599.9988 dpi), which must print dot for dot.
bool IsPrinterResolution(double imageDpi, int printerDpi, int extent) {
  const double drift = std::abs(printerDpi / imageDpi - 1.0) * extent;
  return drift < 0.5;
}

// The picture's resolution at actual size: what the file stores, else one pixel per dot.
struct ActualSizeDpi {
  double x = 0;
  double y = 0;
  bool dotForDot = false;  // near enough to the printer's to copy pixels to dots unchanged
};

ActualSizeDpi ActualSizeDpiOf(const StoredResolution& stored, const PageGeometry& geometry) {
  ActualSizeDpi dpi;
  dpi.x = stored.dotsPerMetreX > 0 ? stored.dotsPerMetreX / kInchesPerMetre : geometry.dpi;
  dpi.y = stored.dotsPerMetreY > 0 ? stored.dotsPerMetreY / kInchesPerMetre : geometry.dpi;
  dpi.dotForDot = IsPrinterResolution(dpi.x, geometry.dpi, geometry.width) &&
                  IsPrinterResolution(dpi.y, geometry.dpi, geometry.height);
  return dpi;
}

// What reading the picture gave, with what its decoder said on the way.
struct PictureRead {
  QImage image;
  QString damage;           // data missing or broken
  bool overLimit = false;   // refused whole by the decoders' memory limit
  bool outOfMemory = false;
};

// Decoder notices that mean part of the picture could not be read (libjpeg's and libpng's words);
// other notices, such as extraneous bytes between markers, leave the picture whole.
bool MeansDamage(const QString& notice) {
  if (notice.contains(QLatin1String("extraneous bytes"))) return false;
  return notice.contains(QLatin1String("Premature end"), Qt::CaseInsensitive) ||
         notice.startsWith(QLatin1String("Corrupt JPEG data")) || notice.startsWith(QLatin1String("libpng error"));
}

thread_local QStringList* g_decoderNotices = nullptr;

void KeepDecoderNotice(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (g_decoderNotices) g_decoderNotices->append(message);
}

// Reads the picture while keeping what its decoder says: a picture cut short is otherwise
// returned whole, with grey where the data ended, and a refusal for size looks like damage.
PictureRead ReadPicture(QImageReader& reader) {
  // The decoded picture (4 bytes a pixel at most for the pictures printed) and its copy in the
  // band's format.
  const QSize decoded = reader.scaledSize().isValid() ? reader.scaledSize() : reader.size();
  if (!decoded.isEmpty()) PreferHugePagesForPicture(1.0 * decoded.width() * decoded.height());
  QStringList notices;
  g_decoderNotices = &notices;
  const QtMessageHandler previous = qInstallMessageHandler(KeepDecoderNotice);
  PictureRead read{reader.read(), {}};
  qInstallMessageHandler(previous);
  g_decoderNotices = nullptr;
  for (const QString& notice : notices) {
    if (read.damage.isEmpty() && MeansDamage(notice)) read.damage = notice.trimmed();
    if (notice.contains(QLatin1String("allocation limit"))) read.overLimit = true;
    if (notice.contains(QLatin1String("out of memory"))) read.outOfMemory = true;
  }
  return read;
}

QString TooLarge(const QString& path, QSize size) {
  return QStringLiteral("cannot print %1: the picture is too large (%2 x %3 pixels; at most %4 megapixels)")
      .arg(path)
      .arg(size.width())
      .arg(size.height())
      .arg(kMostPicturePixels / 1000000);
}

// False with error set when the read of a picture of size (from its header, as a failed read
// forgets it) gave no whole picture.
bool IsWhole(const PictureRead& read, const QImageReader& reader, QSize size, const QString& path, QString& error) {
  if (read.overLimit) {
    // Within the pixel limit yet above the memory limit: pixels of 16 bits a channel.
    error = QStringLiteral("cannot print %1: the picture is too large to decode (%2 x %3 pixels need more than %4 MB)")
                .arg(path)
                .arg(size.width())
                .arg(size.height())
                .arg(kLargePictureMegabytes);
  } else if (read.outOfMemory) {
    error = QStringLiteral("cannot print %1: not enough memory for the picture (%2 x %3 pixels)")
                .arg(path)
                .arg(size.width())
                .arg(size.height());
  } else if (read.image.isNull() || !read.damage.isEmpty()) {
    // A decoder that stops early or skips damaged data would print grey or nothing in its place.
    const QString reason = !read.damage.isEmpty() ? read.damage : reader.errorString();
    error = QStringLiteral("cannot print %1: damaged picture (%2)").arg(path, reason);
  } else {
    return true;
  }
  return false;
}

// The picture in the band's pixel format, converted in place where Qt can (no second copy of a
// photo). Drawing another format straight onto the band would round its greys differently.
QImage PrintableImage(QImage image) {
  if (image.hasAlphaChannel()) return OpaqueBgrImage(image);
  return std::move(image).convertToFormat(QImage::Format_BGR888);
}

// A decoded picture, given back to the system with its page. The job's heap keeps freed
// page-sized blocks for the next page, but pictures differ in size: the hole a photo leaves would
// stay resident beside the next, larger one.
class DecodedPicture {
 public:
  explicit DecodedPicture(QImage image) : image_(std::move(image)) {}
  ~DecodedPicture() {
    image_ = QImage();
    ReleaseKeptBlocks();
  }
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// Restores Qt's decoder memory limit when the large picture is read.
class RaisedAllocationLimit {
 public:
  explicit RaisedAllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(std::max(previous_, megabytes));
  }
  ~RaisedAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
  RaisedAllocationLimit(const RaisedAllocationLimit&) = delete;
  RaisedAllocationLimit& operator=(const RaisedAllocationLimit&) = delete;

 private:
  int previous_;
};

}  // namespace

bool ImagePage::Open(const QString& path, ImagePage& page, QString& error) {
  QImageReader reader(path);
  TellAgreedFormat(reader);
  if (!IsPictureFormat(reader.format())) {
    error = QStringLiteral("cannot print %1: not a PNG, BMP, JPEG or PDF file").arg(path);
    return false;
  }
  const QSize size = reader.size();
  if (size.isEmpty()) {
    // The decoder says why when it tries to read the picture (a quick failure with no header).
    IsWhole(ReadPicture(reader), reader, size, path, error);
    if (error.isEmpty()) error = QStringLiteral("cannot print %1: damaged picture (no size)").arg(path);
    return false;
  }
  if (static_cast<long long>(size.width()) * size.height() > kMostPicturePixels) {
    error = TooLarge(path, size);
    return false;
  }
  page.path_ = path;
  page.resolution_ = ReadStoredResolution(path);
  return true;
}

PageDrawer ImagePage::Decode(PagePlacement placement, const PageGeometry& geometry, QString& error) const {
  std::shared_ptr<const DecodedPicture> picture;
  {
    QImageReader reader(path_);
    TellAgreedFormat(reader);
    if (!IsPictureFormat(reader.format())) {
      error = QStringLiteral("cannot print %1: not a PNG, BMP, JPEG or PDF file").arg(path_);
      return {};
    }
    const QSize size = reader.size();
    PictureRead read = ReadPicture(reader);
    if (read.overLimit) return DecodeLarge(placement, geometry, error);
    if (!IsWhole(read, reader, size, path_, error)) return {};
    picture = std::make_shared<const DecodedPicture>(PrintableImage(std::move(read.image)));
  }
  const StoredResolution resolution = resolution_;
  return [picture, resolution, placement](QPainter& painter, const PageGeometry& geometry) {
    const QImage& image = picture->image();
    if (image.width() == geometry.width && image.height() == geometry.height) {
      // The page's own size: every pixel lands on its dot unchanged.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), image);
      return;
    }
    if (placement == PagePlacement::ActualSize) {
      const ActualSizeDpi dpi = ActualSizeDpiOf(resolution, geometry);
      if (dpi.dotForDot) {
        // Resampling by a few parts per million would only move greys across the dither
        // thresholds: the pixels go to their dots unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), image);
        return;
      }
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      const QSizeF size(image.width() * geometry.dpi / dpi.x, image.height() * geometry.dpi / dpi.y);
      painter.drawImage(QRectF(QPointF(0, 0), size), image);
      return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(FitCentred(image.size(), QSizeF(geometry.width, geometry.height)), image);
  };
}

// A picture too large to decode whole within Qt's usual limit never printed before: it is
// decoded at the size it is drawn at (JPEG decoders scale while decoding), only what lands on
// the page, and then copied to the dots unchanged.
PageDrawer ImagePage::DecodeLarge(PagePlacement placement, const PageGeometry& geometry, QString& error) const {
  const RaisedAllocationLimit limit(kLargePictureMegabytes);
  QImageReader reader(path_);
  TellAgreedFormat(reader);
  const QSize size = reader.size();
  if (size.isEmpty()) {
    error = QStringLiteral("cannot print %1: damaged picture (%2)").arg(path_, reader.errorString());
    return {};
  }
  QRect clip(QPoint(0, 0), size);
  QSize drawn;
  QPoint at(0, 0);
  if (placement == PagePlacement::ActualSize) {
    const ActualSizeDpi dpi = ActualSizeDpiOf(resolution_, geometry);
    const double dotsPerPixelX = dpi.dotForDot ? 1.0 : geometry.dpi / dpi.x;
    const double dotsPerPixelY = dpi.dotForDot ? 1.0 : geometry.dpi / dpi.y;
    clip.setWidth(std::min(size.width(), static_cast<int>(std::ceil(geometry.width / dotsPerPixelX))));
    clip.setHeight(std::min(size.height(), static_cast<int>(std::ceil(geometry.height / dotsPerPixelY))));
    drawn = QSize(qRound(clip.width() * dotsPerPixelX), qRound(clip.height() * dotsPerPixelY));
  } else {
    const QRectF target = FitCentred(size, QSizeF(geometry.width, geometry.height));
    at = QPoint(qRound(target.left()), qRound(target.top()));
    drawn = QSize(qRound(target.left() + target.width()) - at.x(), qRound(target.top() + target.height()) - at.y());
  }
  if (drawn.isEmpty()) return [](QPainter&, const PageGeometry&) {};  // nothing of it lands on a dot
  if (clip.size() != size) reader.setClipRect(clip);
  if (drawn != clip.size()) reader.setScaledSize(drawn);
  PictureRead read = ReadPicture(reader);
  if (!IsWhole(read, reader, size, path_, error)) return {};
  const auto picture = std::make_shared<const DecodedPicture>(PrintableImage(std::move(read.image)));
  return [picture, at](QPainter& painter, const PageGeometry&) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, picture->image());
  };
}

}  // namespace qv::graphics
