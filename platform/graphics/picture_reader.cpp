// Picture readers that are told the format when a file's name and first bytes agree on it.
#include "platform/graphics/picture_reader.h"

#include <QFile>
#include <QFileInfo>

namespace qv::graphics {
namespace {

// The leading bytes the PNG, BMP and JPEG readers themselves check before they take a file.
QByteArray SignatureOfSuffix(const QString& suffix) {
  if (suffix == QLatin1String("png")) return QByteArray("\x89PNG\r\n\x1a\n", 8);
  if (suffix == QLatin1String("bmp")) return QByteArray("BM", 2);
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return QByteArray("\xFF\xD8", 2);
  return {};
}

}  // namespace

void TellAgreedFormat(QImageReader& reader) {
  // Lower case, as the reader itself takes the suffix when it picks a handler by name.
  const QString suffix = QFileInfo(reader.fileName()).suffix().toLower();
  const QByteArray signature = SignatureOfSuffix(suffix);
  if (signature.isEmpty()) return;
  QFile file(reader.fileName());
  if (!file.open(QIODevice::ReadOnly) || file.read(signature.size()) != signature) return;
  reader.setFormat(suffix.toLatin1());
  reader.setAutoDetectImageFormat(false);
}

}  // namespace qv::graphics
