// qv620image-host: the image edit view in a window of its own on the first printer's papers,
// for trying the editor before the tool's main window hosts it. Not installed.
#include <QApplication>
#include <QMessageBox>

#include "platform/sheets/application_look.h"
#include "label/image_document.h"
#include "label/widgets/image_view_host.h"
#include "papers/message_box.h"
#include "papers/paper_tool.h"

namespace {

class BoxMessages : public qv::papers::MessageBox {
 public:
  qv::papers::Answer show(const std::string& caption, const std::string& text, qv::papers::Buttons buttons,
                          qv::papers::Icon icon) override {
    QMessageBox box(icon == qv::papers::Icon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(caption), QString::fromStdString(text).replace("\r\n", "\n"),
                    buttons == qv::papers::Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int answer = box.exec();
    if (buttons == qv::papers::Buttons::Ok) return qv::papers::Answer::Ok;
    return answer == QMessageBox::Yes ? qv::papers::Answer::Yes : qv::papers::Answer::No;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  qv::sheets::ApplyApplicationLook(application);

  BoxMessages messages;
  qv::papers::PaperTool tool(messages);
  tool.builtInWhenUnstored = true;
  if (!tool.enumeratePrinters(argc > 1 ? argv[1] : "") || !tool.loadPapers(true)) return 1;
  qv::image::CQV620PAPDoc document(tool, messages);
  qv::image::ImageViewHost host(document, messages);
  host.show();
  return application.exec();
}
