// Test fixture support: small PDF documents written from page sizes and content streams.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::testing {

struct PdfTestPage {
  double width = 0;     // points
  double height = 0;    // points
  std::string content;  // the page's content stream; /F1 is Helvetica, /Sh1 an axial red-blue shading
  int rotate = 0;       // the page's /Rotate
};

// count pages of every kind a renderer meets: text, hairlines, filled boxes, a shading, a small
// picture scaled up; card, A4, landscape and tiny sizes, every third page turned by /Rotate 90.
std::vector<PdfTestPage> MixedPdfPages(int count);

// A whole PDF file with these pages, its cross-reference table right.
std::string PdfBytes(const std::vector<PdfTestPage>& pages);
// Writes it; false when the file cannot be written.
bool WritePdf(const std::filesystem::path& path, const std::vector<PdfTestPage>& pages);

}  // namespace qv::testing
