// Test PDF documents: catalog, page tree, one font and one shading shared by the pages.
#include "platform/testing/pdf_file.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace qv::testing {
namespace {

// Builds PDF files in memory from page sizes and content streams and writes them out.
// MixedPdfPages derives its pages from the page index alone, so equal counts give equal content.
// PdfBytes wraps pages in numbered objects and notes each one's byte offset for the
// cross-reference table, and WritePdf saves that result.
std::string Number(double value) {
  char text[32];
  // Six significant digits, trailing zeros dropped; from a million up %g would switch to
  // exponents, which PDF numbers do not allow.
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

}  // namespace

std::vector<PdfTestPage> MixedPdfPages(int count) {
  constexpr double kSizes[][2] = {{155.91, 257.95}, {595, 842}, {420, 297}, {72, 72}};
  std::vector<PdfTestPage> pages;
  for (int i = 0; i < count; ++i) {
    PdfTestPage page;
    page.width = kSizes[i % 4][0];
    page.height = kSizes[i % 4][1];
    // Sizes repeat every 4 pages and rotation every 3, so the combinations repeat after 12.
    page.rotate = i % 3 == 2 ? 90 : 0;
    std::string& content = page.content;
    for (int line = 0; line < 12; ++line) {
      // Baselines step down 11 points: 830 to 709 on the 842-point page, but 60 to -61 on the
      // 72-point one, where the last lines fall off.
      content += "BT /F1 " + Number(6 + line % 5) + " Tf 8 " + Number(page.height - 12 - line * 11) +
                 " Td (Page " + std::to_string(i + 1) + " line " + std::to_string(line + 1) + ": Quick fox) Tj ET\n";
    }
    for (int stroke = 0; stroke < 15; ++stroke) {
      content += Number(0.1 + stroke * 0.05) + " w " + Number(stroke * 9.7) + " 3 m " +
                 Number(page.width - stroke * 4.3) + " " + Number(page.height - 5) + " l S\n";
    }
    for (int box = 0; box < 4; ++box) {
      content += Number(box * 0.25) + " " + Number(1 - box * 0.2) + " 0.5 rg " + Number(10 + box * 33.3) + " 20.5 " +
                 Number(21 + i) + " 17.25 re f\n";
    }
    // sh paints the whole clip area, so the rectangle bounds it and q/Q keeps the clip from what
    // follows.
    content += "q 12 50 70 45 re W n /Sh1 sh Q\n";
    // A 4 × 3 picture, every pixel its own colour, stretched over 61.5 × 40.25 points.
    content += "q 61.5 0 0 40.25 30.3 100.7 cm BI /W 4 /H 3 /CS /RGB /BPC 8 ID\n";
    // Raw bytes, zeros included: on the first page pixel 11 is 220, 63, 213.
    for (int pixel = 0; pixel < 12; ++pixel) {
      content += static_cast<char>(pixel * 20 + i);
      content += static_cast<char>(250 - pixel * 17);
      content += static_cast<char>((pixel * 53 + i * 7) % 200 + 30);
    }
    content += "\nEI Q\n";
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string PdfBytes(const std::vector<PdfTestPage>& pages) {
  std::map<int, std::string> objects;
  objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  objects[4] =
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 100] /Extend [true true] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
  std::string kids;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PdfTestPage& page = pages[i];
    // Objects 1 to 4 are shared; the third page is object 9 and its content 10.
    const int number = 5 + 2 * static_cast<int>(i);
    objects[number] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " + Number(page.height) +
                      "] /Rotate " + std::to_string(page.rotate) +
                      " /Resources << /Font << /F1 3 0 R >> /Shading << /Sh1 4 0 R >> >> /Contents " +
                      std::to_string(number + 1) + " 0 R >>";
    // The length leaves out the line break before endstream.
    objects[number + 1] = "<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" + page.content +
                          "\nendstream";
    kids += (kids.empty() ? "" : " ") + std::to_string(number) + " 0 R";
  }
  objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  std::string out = "%PDF-1.4\n";
  std::map<int, std::size_t> offsets;
  for (const auto& [number, body] : objects) {
    // Taken before appending, so object 1 starts at 9, just after the header line.
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // Numbers run without gaps, so each lookup below finds an offset; two pages give 9, counting
  // entry 0.
  const int count = objects.rbegin()->first + 1;
  out += "xref\n0 " + std::to_string(count) + "\n0000000000 65535 f \n";
  for (int number = 1; number < count; ++number) {
    char entry[24];
    // Each entry must be exactly 20 bytes, hence the space before the line break.
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offsets[number]);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(count) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

bool WritePdf(const std::filesystem::path& path, const std::vector<PdfTestPage>& pages) {
  // Binary mode, as translated line breaks would shift the offsets.
  std::ofstream file(path, std::ios::binary);
  file << PdfBytes(pages);
  return static_cast<bool>(file);
}

}  // namespace qv::testing
