// Image and PDF pages: reading, and placing them on the page.
#include "platform/graphics/page_source.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/graphics/fit_centred.h"

namespace qv::graphics {
namespace {

constexpr double kPointsPerInch = 72.0;

bool LooksLikePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(5) == "%PDF-";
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
  PageSource page;
  if (!ImagePage::Open(path, page.image_, error)) return false;
  pages.push_back(std::move(page));
  return true;
}

PageDrawer PageSource::Drawer(PagePlacement placement, const PageGeometry& printable, QString& error) const {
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
  return image_.Decode(placement, printable, error);
}

}  // namespace qv::graphics
