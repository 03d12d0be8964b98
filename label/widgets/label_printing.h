// Printing the label image: the printer and job settings chosen in the print dialog or print
// setup, the job drawn at 600 dpi through the printer's engine, and the dots that job makes
// for the print preview.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

class QWidget;

namespace qv::papers {
class MessageBox;
}

namespace qv::graphics {
class JobPrinter;
struct PrintRunRequest;
struct PrintRunHooks;
}

namespace qv::image {

class CQV620PAPDoc;

// What a printed page looks like: each head's dots in its head colour.
struct PrintedLabel {
  QImage picture;  // one pixel per dot, white where nothing prints
  int dotsWide = 0;
  int dotsLong = 0;
};

class LabelPrinting {
 public:
  LabelPrinting(CQV620PAPDoc& document, papers::MessageBox& messages);

  // The chosen printer (system code page); empty until one is chosen: the tool's printer.
  std::string printerName;
  // Job settings from the printer's document properties; empty: the printer's defaults with
  // the image's paper and orientation.
  std::vector<BYTE> settings;
  int copies = 1;

  CQV620PAPDoc& document() { return document_; }
  papers::MessageBox& messages() { return messages_; }
  const std::string& currentPrinter() const;
  // The job settings a job starts from: the chosen ones, or the printer's defaults on the
  // image's paper and orientation. Empty when the printer cannot be asked.
  std::vector<BYTE> jobSettings() const;

  // The print dialog, then the job; print setup; the preview window.
  void print(QWidget* parent);
  void setup(QWidget* parent);
  void preview(QWidget* parent);

  // Prints the label once through the printer's engine, to outputFile when it is not empty.
  bool printLabel(const std::string& outputFile, std::string& error);
  // The job made for the preview (nothing reaches the printer) and the labels it prints.
  bool renderPreview(std::vector<PrintedLabel>& pages, std::string& error);

 private:
  // jobSettings() read through the job's printer.
  std::vector<BYTE> jobSettings(const graphics::JobPrinter& printer) const;
  // Prints the label as a job of the print run; false with error set.
  bool runLabelJob(graphics::JobPrinter& printer, const graphics::PrintRunRequest& request,
                   graphics::PrintRunHooks& hooks, std::string& error);

  CQV620PAPDoc& document_;
  papers::MessageBox& messages_;
};

}  // namespace qv::image
