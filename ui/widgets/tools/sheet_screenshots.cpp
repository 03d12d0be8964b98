// Writes a PNG of every page and dialog of the driver's sheets, for both models, into the
// directory given: the real host and pages, offscreen, over a store of its own.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/job_settings.h"
#include "platform/codepage/codepage.h"
#include "platform/sheets/application_look.h"
#include "platform/spooler/spooler.h"
#include "ui/entry_points.h"
#include "ui/sheet_host.h"

namespace {

QString g_output;
// Counts the pictures written, which decides the exit code of the program.
int g_written = 0;

void Save(QWidget* widget, const QString& name) {
  const QString path = g_output + "/" + name + ".png";
  // A picture that cannot be written is reported, and the run goes on with the next one.
  if (widget->grab().save(path)) {
    ++g_written;
    std::printf("%s\n", qPrintable(path));
  } else {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  }
}

// Runs step once a modal widget other than skip is up.
QTimer* WhenModal(QWidget* skip, std::function<void(QWidget*)> step) {
  // The timer looks every 20 ms and gives up after about 250 looks, roughly five seconds, without
  // calling step. The skip window is the sheet itself, which is already modal while one of its
  // dialogs is awaited.
  auto* timer = new QTimer;
  timer->setInterval(20);
  int* tries = new int(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != skip) || ++*tries > 250) {
      // Stopped before step runs, because step waits in an event loop where the timer could fire
      // again.
      timer->stop();
      timer->deleteLater();
      delete tries;
      if (modal && modal != skip) step(modal);
    }
  });
  timer->start();
  return timer;
}

// A dialog a page opens: clicks the opener, grabs the dialog, closes it.
void GrabDialog(QDialog* sheet, QWidget* page, int opener, const QString& name) {
  auto* button = page->findChild<QAbstractButton*>(QString::number(opener));
  // A page without this button, or with the button disabled, simply yields no picture.
  if (!button || !button->isEnabled()) return;
  bool* seen = new bool(false);
  // The timer may have deleted itself by the time the click returns, and the QPointer then reads
  // as null.
  QPointer<QTimer> timer = WhenModal(sheet, [name, seen](QWidget* dialog) {
    *seen = true;
    // Gives the dialog time to lay itself out and paint before it is grabbed.
    QTest::qWait(50);
    Save(dialog, name);
    // Rejecting works like Cancel and ends the dialog's loop, which lets the click below return.
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    else dialog->close();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  if (!*seen && timer) {
    timer->stop();
    timer->deleteLater();  // the button opened nothing
  } else {
    delete seen;
  }
}

void Pages(QDialog* sheet, const QString& prefix) {
  auto* tabs = sheet->findChild<QTabWidget*>("12320");
  for (int i = 0; i < tabs->count(); ++i) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    // The first direct child of the tab's container is the page, and its object name becomes part
    // of the file name. A tab without one uses its index instead.
    QWidget* page = tabs->widget(i)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QString id = page ? page->objectName() : QString::number(i);
    // The whole sheet is grabbed, so the picture includes the tabs and the buttons.
    Save(sheet, prefix + "-" + id);
    if (!page) continue;
    if (id == "318") {
      GrabDialog(sheet, page, 4064, prefix + "-paper-information");
    } else if (id == "11") {
      GrabDialog(sheet, page, 4064, prefix + "-choose-colour");
      if (auto* area = page->findChild<QCheckBox*>("1003"); area && area->isVisible()) {
        // Area print is switched on first, since GrabDialog passes over a disabled opener.
        if (!area->isChecked()) QTest::mouseClick(area, Qt::LeftButton);
        GrabDialog(sheet, page, 4067, prefix + "-336");
        // The page once more with head 1+2 and area print on.
        if (auto* both = page->findChild<QCheckBox*>("1004"); both && !both->isChecked())
          QTest::mouseClick(both, Qt::LeftButton);
        Save(sheet, prefix + "-11-head12-area");
      }
    }
  }
}

void Sheet(const char16_t* printerName, bool device, const QString& prefix) {
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(printerName, &printer, &defaults)) {
    std::fprintf(stderr, "cannot open the printer\n");
    return;
  }
  // The wait starts from inside the sheet's own loop, so the time taken to build the sheet does
  // not use up its limit.
  QTimer::singleShot(0, [prefix] {
    WhenModal(nullptr, [prefix](QWidget* modal) {
      auto* sheet = qobject_cast<QDialog*>(modal);
      Pages(sheet, prefix);
      // The calls below block while the sheet is open. Rejecting it lets them return, and the
      // printer is closed after that.
      sheet->reject();
    });
  });
  if (device) {
    DEVICEPROPERTYHEADER header{};
    header.cbSize = sizeof(header);
    header.hPrinter = printer;
    header.pszPrinterName = const_cast<LPWSTR>(printerName);
    DWORD result = 0;
    qv::ui::RunCommonPropertySheet(nullptr, &DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header), &result);
  } else {
    std::vector<BYTE> output(qv::kJobSettingsSize);
    DrvDocumentProperties(nullptr, printer, const_cast<LPWSTR>(printerName), reinterpret_cast<DEVMODEW*>(output.data()),
                          nullptr, DM_PROMPT | DM_COPY);
  }
  ClosePrinter(printer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
    return 2;
  }
  QTemporaryDir store;
  // The store directory must be set before the first printer is opened, so that the pictures show
  // defaults and not the settings of an existing store.
  qv::spooler::SetStoreDirectory(store.path().toStdString());
  QApplication application(argc, argv);
  qv::sheets::ApplyApplicationLook(application);
  g_output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(g_output);
  Sheet(u"ZAM QV-620", false, "qv620-document");
  Sheet(u"ZAM QV-610", false, "qv610-document");
  Sheet(u"ZAM QV-620", true, "qv620-device");
  Sheet(u"ZAM QV-610", true, "qv610-device");
  // One written picture is enough for success. A wrong argument count ends with 2 before anything
  // is created.
  return g_written > 0 ? 0 : 1;
}
