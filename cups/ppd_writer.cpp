// Writes the PPD: header, resolution and colour, one page size per paper, the job options,
// and the paper records.
#include "cups/ppd_writer.h"

#include <cstdio>
#include <sstream>

#include "cups/ppd_options.h"
#include "cups/ppd_papers.h"
#include "platform/codepage/codepage.h"

namespace qv::cups {
namespace {

// Composes the text of a PPD in one string stream. WritePpd settles the default paper and writes
// the fixed header, then hands the stream to WritePaperOptions and WriteJobOptions, and ends with
// the font and the paper records. A paper's number, its place in the table counted from
// kFirstPaperNumber, ties together its page size, imageable area, dimension, Japanese name and
// record, so all of them must walk the same list in the same order. Records measure in micrometres
// and the PPD in points.
constexpr double kPointsPerMicrometre = 72.0 / 25400.0;

// Two decimals keep the rounding error under 2 micrometres: 100 mm, or 100000 micrometres, becomes
// 283.46.
std::string Points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// PPD translation strings are ASCII in the main text; a quote, slash or colon would end them.
std::string PpdText(std::string text) {
  // Bytes of multi-byte UTF-8 characters pass unchanged, so Japanese text survives; the unsigned
  // cast keeps them from looking like control characters.
  for (char& c : text) {
    if (c == '"' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

// Rounds to whole millimetres for display: 85600 by 54000 micrometres as paper 257 reads "Paper
// 257 (86 x 54 mm)". Two papers may therefore show the same size, and the number tells them apart.
// The text holds no quote, slash or colon, so it needs no PpdText.
std::string PaperText(const PaperRecord& paper, int number) {
  char text[96];
  std::snprintf(text, sizeof text, "Paper %d (%.0f x %.0f mm)", number, paper.width / 1000.0, paper.length / 1000.0);
  return text;
}

void WritePaperOptions(std::ostringstream& out, const PpdSource& source, int defaultNumber) {
  // Hands out number and record together, which keeps the numbering equal to that of
  // PaperAttributeLines.
  const auto each = [&](auto&& line) {
    for (std::size_t i = 0; i < source.papers.size(); ++i) line(source.papers[i], kFirstPaperNumber + static_cast<int>(i));
  };
  const auto size = [](const PaperRecord& paper) {
    return Points(paper.width * kPointsPerMicrometre) + " " + Points(paper.length * kPointsPerMicrometre);
  };
  // Both keywords get the same choices and the same default. The fifth letter tells them apart: S
  // in PageSize, R in PageRegion.
  for (const char* keyword : {"PageSize", "PageRegion"}) {
    out << "*OpenUI *" << keyword << "/" << (keyword[4] == 'S' ? "Media Size" : "Media Region") << ": PickOne\n"
        << "*OrderDependency: 10 AnySetup *" << keyword << "\n"
        << "*Default" << keyword << ": " << defaultNumber << "\n";
    each([&](const PaperRecord& paper, int number) {
      out << "*" << keyword << " " << number << "/" << PaperText(paper, number) << ": \"<</PageSize[" << size(paper)
          << "]/ImagingBBox null>>setpagedevice\"\n";
    });
    out << "*CloseUI: *" << keyword << "\n"
        << "*ja.Translation " << keyword << "/" << (keyword[4] == 'S' ? "用紙" : "用紙領域") << ": \"\"\n\n";
  }
  out << "*DefaultImageableArea: " << defaultNumber << "\n";
  each([&](const PaperRecord& paper, int number) {
    // The area is measured from the top, so the vertical edges are flipped and bottom is written
    // before top: with length 50000, top 1000 and bottom 47000, the edges lie 3000 and 49000
    // micrometres up, written as 8.50 and 138.90.
    const ImageableArea area = ImageableAreaOf(paper);
    // PPD areas count from the bottom-left corner.
    out << "*ImageableArea " << number << "/" << PaperText(paper, number) << ": \"" << Points(area.left * kPointsPerMicrometre)
        << " " << Points((area.length - area.bottom) * kPointsPerMicrometre) << " "
        << Points(area.right * kPointsPerMicrometre) << " " << Points((area.length - area.top) * kPointsPerMicrometre) << "\"\n";
  });
  out << "*DefaultPaperDimension: " << defaultNumber << "\n";
  each([&](const PaperRecord& paper, int number) {
    out << "*PaperDimension " << number << "/" << PaperText(paper, number) << ": \"" << size(paper) << "\"\n";
  });
  out << "\n";
  each([&](const PaperRecord& paper, int number) {
    // The name comes from the record and may hold characters that would break the line, hence
    // PpdText.
    const std::string name = PpdText(WideToUtf8(paper.nameString()));
    for (const char* keyword : {"PageSize", "PageRegion", "ImageableArea", "PaperDimension"}) {
      out << "*ja." << keyword << " " << number << "/" << name << ": \"\"\n";
    }
  });
  out << "\n";
}

void WriteJobOptions(std::ostringstream& out, const PpdSource& source) {
  // Starts above the 5, 6 and 10 used for resolution, colour model and page size, and follows the
  // order of JobOptions.
  int order = 20;
  for (const PpdOption& option : JobOptions(source.model)) {
    // A setting between two steps is written as its nearest choice: brightness 25 gives the
    // default 20. The reference points into option, which lives until the end of this pass.
    const PpdChoice& current = ChoiceFor(option, option.read(source.defaults));
    out << "*OpenUI *" << option.keyword << "/" << option.text << ": PickOne\n"
        << "*OrderDependency: " << order++ << " AnySetup *" << option.keyword << "\n"
        << "*Default" << option.keyword << ": " << current.keyword << "\n";
    for (const PpdChoice& choice : option.choices) {
      // The code is empty because a choice changes nothing in the page device; the raster filter
      // picks up the keyword and applies it with ApplyChoice. The text is written as it stands, so
      // entries in the option table must avoid quotes, slashes and colons.
      out << "*" << option.keyword << " " << choice.keyword << "/" << choice.text << ": \"\"\n";
    }
    out << "*CloseUI: *" << option.keyword << "\n";
    out << "*ja.Translation " << option.keyword << "/" << option.japanese << ": \"\"\n";
    for (const PpdChoice& choice : option.choices) {
      out << "*ja." << option.keyword << " " << choice.keyword << "/" << PpdText(choice.japanese) << ": \"\"\n";
    }
    out << "\n";
  }
}

}  // namespace

std::string WritePpd(const PpdSource& source) {
  const bool twoHeads = source.model == PrinterModel::TwoHead;
  const std::string model = twoHeads ? "ZAM QV-620" : "ZAM QV-610";
  int defaultNumber = source.defaults.pub.dmPaperSize;
  // With three papers 257 to 259 are accepted; any other size falls back to the first paper, so
  // that the defaults name a page size that is listed.
  if (defaultNumber < kFirstPaperNumber || defaultNumber >= kFirstPaperNumber + static_cast<int>(source.papers.size())) {
    defaultNumber = kFirstPaperNumber;
  }
  std::ostringstream out;
  // The filter reads *QV620Model back to choose the model, 1 for two heads and 2 for one, and
  // looks for the keyword at the start of a line. Copies are left to the filter, which puts the
  // count into the job settings. Resolution and colour model have one choice each, 600 dpi and
  // 8-bit RGB.
  out << "*PPD-Adobe: \"4.3\"\n"
      << "*% CUPS queue description of the " << model << " thermal-transfer card and label printer,\n"
      << "*% made by qv620 cups ppd from the printer's paper table. Run qv620 cups install again\n"
      << "*% after the papers change.\n"
      << "*FormatVersion: \"4.3\"\n"
      << "*FileVersion: \"2.3.0\"\n"
      << "*LanguageVersion: English\n"
      << "*LanguageEncoding: ISOLatin1\n"
      << "*cupsLanguages: \"ja\"\n"
      << "*PCFileName: \"" << (twoHeads ? "QV620.PPD" : "QV610.PPD") << "\"\n"
      << "*Manufacturer: \"ZAM\"\n"
      << "*Product: \"(" << model << ")\"\n"
      << "*ModelName: \"" << model << "\"\n"
      << "*ShortNickName: \"" << model << "\"\n"
      << "*NickName: \"" << model << ", qv620\"\n"
      << "*PSVersion: \"(3010.000) 0\"\n"
      << "*LanguageLevel: \"3\"\n"
      << "*ColorDevice: True\n"
      << "*DefaultColorSpace: RGB\n"
      << "*FileSystem: False\n"
      << "*Throughput: \"1\"\n"
      << "*LandscapeOrientation: Plus90\n"
      << "*TTRasterizer: Type42\n"
      << "*cupsVersion: 2.4\n"
      << "*cupsModelNumber: " << (twoHeads ? 1 : 2) << "\n"
      << "*cupsManualCopies: False\n"
      << "*cupsFilter2: \"application/vnd.cups-raster application/vnd.qv620 0 " << kFilterName << "\"\n"
      << "*QV620Model: \"" << (twoHeads ? 1 : 2) << "\"\n\n"
      << "*OpenUI *Resolution/Resolution: PickOne\n"
      << "*OrderDependency: 5 AnySetup *Resolution\n"
      << "*DefaultResolution: 600dpi\n"
      << "*Resolution 600dpi/600 dpi: \"<</HWResolution[600 600]/cupsBitsPerColor 8/cupsColorOrder 0/cupsColorSpace 1>>setpagedevice\"\n"
      << "*CloseUI: *Resolution\n"
      << "*ja.Translation Resolution/解像度: \"\"\n"
      << "*ja.Resolution 600dpi/600 dpi: \"\"\n\n"
      << "*OpenUI *ColorModel/Color Mode: PickOne\n"
      << "*OrderDependency: 6 AnySetup *ColorModel\n"
      << "*DefaultColorModel: RGB\n"
      << "*ColorModel RGB/Colour: \"<</cupsColorOrder 0/cupsColorSpace 1/cupsBitsPerColor 8>>setpagedevice\"\n"
      << "*CloseUI: *ColorModel\n"
      << "*ja.Translation ColorModel/カラーモード: \"\"\n"
      << "*ja.ColorModel RGB/カラー: \"\"\n\n";
  WritePaperOptions(out, source, defaultNumber);
  WriteJobOptions(out, source);
  // Ends in a line break before the records, since ReadPaperAttributes accepts an attribute only
  // at the start of a line.
  out << "*DefaultFont: Courier\n"
      << "*Font Courier: Standard \"(001.004S)\" Standard ROM\n\n"
      << PaperAttributeLines(source.papers);
  return out.str();
}

}  // namespace qv::cups
