// Image and PDF pages: reading, and placing them on the page.
#include "platform/graphics/page_source.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace qv::graphics {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kFallbackDpi = 600.0;
constexpr double kInchesPerMetre = 100.0 / 2.54;

// Whether an image at imageDpi is at the printer's resolution for a page of extent dots: its
// scale differs from 1:1 by less than half a dot over the whole extent. BMP stores 600 dpi as
// 23622 dots per metre (599.9988 dpi), which must print dot for dot.
bool IsPrinterResolution(double imageDpi, int printerDpi, int extent) {
  const double drift = std::abs(printerDpi / imageDpi - 1.0) * extent;
  return drift < 0.5;
}

bool LooksLikePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(5) == "%PDF-";
}

// The largest rectangle of the source's proportions inside the area, centred.
QRectF FitCentred(QSizeF source, QSizeF area) {
  if (source.width() <= 0 || source.height() <= 0) return {};
  const double scale = std::min(area.width() / source.width(), area.height() / source.height());
  const QSizeF size(source.width() * scale, source.height() * scale);
  return QRectF(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

}  // namespace

QImage OpaqueBgrImage(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_BGR888);
  QImage flat(image.size(), QImage::Format_BGR888);
  flat.setDotsPerMeterX(image.dotsPerMeterX());
  flat.setDotsPerMeterY(image.dotsPerMeterY());
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  return flat;
}

namespace {

// The picture and, when its decoder reported data missing or broken on the way, what it said.
struct PictureRead {
  QImage image;
  QString damage;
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
// returned whole, with grey where the data ended.
PictureRead ReadPicture(QImageReader& reader) {
  QStringList notices;
  g_decoderNotices = &notices;
  const QtMessageHandler previous = qInstallMessageHandler(KeepDecoderNotice);
  PictureRead read{reader.read(), {}};
  qInstallMessageHandler(previous);
  g_decoderNotices = nullptr;
  for (const QString& notice : notices) {
    if (MeansDamage(notice)) {
      read.damage = notice.trimmed();
      break;
    }
  }
  return read;
}

}  // namespace

bool PageSource::Load(const QString& path, std::vector<PageSource>& pages, QString& error) {
  if (!QFile::exists(path)) {
    error = QStringLiteral("cannot read %1: no such file").arg(path);
    return false;
  }
  // Only a file's own bytes are printed: a device or pipe could feed the decoders for ever.
  const QFileInfo info(path);
  if (info.isDir()) {
    error = QStringLiteral("cannot read %1: it is a folder").arg(path);
    return false;
  }
  if (!info.isFile()) {  // links are followed
    error = QStringLiteral("cannot print %1: not a regular file").arg(path);
    return false;
  }
  if (info.size() == 0) {
    error = QStringLiteral("cannot print %1: empty file").arg(path);
    return false;
  }
  if (LooksLikePdf(path)) {
    std::shared_ptr<Poppler::Document> document(Poppler::Document::load(path).release());
    if (!document || document->isLocked()) {
      error = QStringLiteral("cannot read %1: not a readable PDF document").arg(path);
      return false;
    }
    if (document->numPages() <= 0) {
      error = QStringLiteral("cannot read %1: the PDF document has no pages").arg(path);
      return false;
    }
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    for (int i = 0; i < document->numPages(); ++i) {
      PageSource page;
      page.document_ = document;
      page.pageIndex_ = i;
      pages.push_back(std::move(page));
    }
    return true;
  }
  QImageReader reader(path);
  const QByteArray format = reader.format().toLower();
  if (format != "png" && format != "bmp" && format != "jpeg" && format != "jpg") {
    error = QStringLiteral("cannot print %1: not a PNG, BMP, JPEG or PDF file").arg(path);
    return false;
  }
  const PictureRead read = ReadPicture(reader);
  if (read.image.isNull() || !read.damage.isEmpty()) {
    // A decoder that stops early or skips damaged data would print grey or nothing in its place.
    const QString reason = !read.damage.isEmpty() ? read.damage : reader.errorString();
    error = QStringLiteral("cannot print %1: damaged picture (%2)").arg(path, reason);
    return false;
  }
  const QImage& image = read.image;
  PageSource page;
  page.image_ = OpaqueBgrImage(image);
  pages.push_back(std::move(page));
  return true;
}

PageDrawer PageSource::Drawer(PagePlacement placement) const {
  if (document_) {
    // Rendered once, at the job's resolution, the first time a band asks for it.
    auto rendered = std::make_shared<QImage>();
    auto document = document_;
    const int index = pageIndex_;
    return [rendered, document, index](QPainter& painter, const PageGeometry& geometry) {
      if (rendered->isNull()) {
        std::unique_ptr<Poppler::Page> page(document->page(index));
        if (!page) return;
        const QSizeF points = page->pageSizeF();
        const QRectF target = FitCentred(points, QSizeF(geometry.width, geometry.height));
        if (target.isEmpty()) return;
        const double dpi = target.width() / points.width() * kPointsPerInch;
        QImage image = page->renderToImage(dpi, dpi);
        if (image.isNull()) return;
        *rendered = OpaqueBgrImage(image);
      }
      const QRectF target = FitCentred(rendered->size(), QSizeF(geometry.width, geometry.height));
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.drawImage(target, *rendered);
    };
  }
  const QImage image = image_;
  return [image, placement](QPainter& painter, const PageGeometry& geometry) {
    if (image.width() == geometry.width && image.height() == geometry.height) {
      // The page's own size: every pixel lands on its dot unchanged.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPoint(0, 0), image);
      return;
    }
    if (placement == PagePlacement::ActualSize) {
      const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / kInchesPerMetre : kFallbackDpi;
      const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() / kInchesPerMetre : kFallbackDpi;
      if (IsPrinterResolution(dpiX, geometry.dpi, geometry.width) &&
          IsPrinterResolution(dpiY, geometry.dpi, geometry.height)) {
        // Resampling by a few parts per million would only move greys across the dither
        // thresholds: the pixels go to their dots unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), image);
        return;
      }
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      const QSizeF size(image.width() * geometry.dpi / dpiX, image.height() * geometry.dpi / dpiY);
      painter.drawImage(QRectF(QPointF(0, 0), size), image);
      return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(FitCentred(image.size(), QSizeF(geometry.width, geometry.height)), image);
  };
}

}  // namespace qv::graphics
