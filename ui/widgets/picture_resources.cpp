// Loading the shipped pictures from the library's Qt resources.
#include "ui/widgets/picture_resources.h"

#include <QString>

namespace qv::ui {

QPixmap PictureResource(int id) { return QPixmap(QStringLiteral(":/qv620/pictures/%1.png").arg(id)); }

}  // namespace qv::ui
