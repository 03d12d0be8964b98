// Image and PDF pages: reading, and placing them on the page.
#include "platform/graphics/page_source.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/graphics/fit_centred.h"
#include "platform/graphics/pdf_page_renderer.h"

namespace qv::graphics {
namespace {

PdfRenderTarget RenderTargetOf(const PageGeometry& geometry, PagePlacement placement) {
  return {QSize(geometry.width, geometry.height), geometry.dpi, placement == PagePlacement::ActualSize};
}

}  // namespace

bool LooksLikePdf(const QString& path) {
  // Only a regular file is opened: a pipe or device could keep the reader waiting.
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(5) == "%PDF-";
}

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
    const std::shared_ptr<PdfPageRenderer> renderer = PdfPageRenderer::Open(path, error);
    if (!renderer) return false;
    for (int i = 0; i < renderer->PageCount(); ++i) {
      PageSource page;
      page.pdf_ = renderer;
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
  if (pdf_) {
    // Rendered at the job's resolution, ahead of time where threads allow; the renderer keeps
    // the page while its bands are drawn.
    pdf_->RenderAhead(RenderTargetOf(printable, placement), pageIndex_);
    auto renderer = pdf_;
    const int index = pageIndex_;
    return [renderer, index, placement](QPainter& painter, const PageGeometry& geometry) {
      const QImage rendered = renderer->Page(RenderTargetOf(geometry, placement), index);
      if (rendered.isNull()) return;
      if (placement == PagePlacement::ActualSize) {
        painter.drawImage(QPoint(0, 0), rendered);
        return;
      }
      const QRectF target = FitCentred(rendered.size(), QSizeF(geometry.width, geometry.height));
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.drawImage(target, rendered);
    };
  }
  return image_.Decode(placement, printable, error);
}

}  // namespace qv::graphics
