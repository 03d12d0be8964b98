// Help topics as pages in the browser.
#include "ui/widgets/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>

namespace qv::ui {
namespace {

// Turns a help file and a topic into a local file URL and hands it to the desktop only if it names
// an existing file.
QString Text(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QUrl HelpTopicUrl(std::u16string_view helpFile, std::u16string_view topic) {
  QString name = Text(topic);
  // With help file "/h", the topic "::html/a.htm" gives "/h/html/a.htm".
  if (name.startsWith("::")) name = name.mid(2);
  while (name.startsWith('/')) name = name.mid(1);
  return QUrl::fromLocalFile(Text(helpFile) + "/" + name);
}

void ShowHelpTopic(std::u16string_view helpFile, std::u16string_view topic) {
  QUrl url = HelpTopicUrl(helpFile, topic);
  // isFile() also turns away a folder, which is what an empty topic leads to.
  if (!QFileInfo(url.toLocalFile()).isFile()) return;
  QDesktopServices::openUrl(url);
}

}  // namespace qv::ui
