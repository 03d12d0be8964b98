// Working values of the font page.
#include "label/properties/font_page_logic.h"

#include <algorithm>

#include "platform/codepage/codepage.h"

namespace qv::image {
namespace {

// Carries a font between an object record, which holds the face name in the system code page, and
// the page, which works in UTF-8. The constructor splits the record's font into single choices,
// the setters change them, and build() puts a complete font together again. check() looks only at
// the size text and apply() does not call it, so the caller has to run it first.
std::string ToAnsi(std::string_view utf8) { return WideToAnsi(Utf8ToWide(utf8)); }
std::string FromAnsi(std::string_view ansi) { return WideToUtf8(AnsiToWide(ansi)); }

}  // namespace

bool FontPageLogic::Storable(std::string_view face) {
  if (face.empty()) return false;
  const std::string ansi = ToAnsi(face);
  // A character the code page lacks does not come back the same, so comparing the round trip finds
  // it. The strict < leaves a byte for the terminating zero.
  return ansi.size() < kFaceNameBytes && FromAnsi(ansi) == face;
}

FontPageLogic::FontPageLogic(const ObjectRecord& record, std::vector<std::string> faces) : faces_(std::move(faces)) {
  const Font font = record.font();
  const auto found = std::find(faces_.begin(), faces_.end(), FromAnsi(font.face()));
  faceIndex_ = found == faces_.end() ? 0 : static_cast<int>(found - faces_.begin());
  sizeText_ = std::to_string(font.height);
  // Weight is reduced to two states: a stored 600 reads as not bold, and build() then writes 400.
  bold_ = font.weight >= 700;
  italic_ = font.italic != 0;
  underline_ = font.underline != 0;
  strikeOut_ = font.strikeOut != 0;
  colour_ = record.textColour();
}

void FontPageLogic::chooseFace(int index) {
  if (index >= 0 && index < static_cast<int>(faces_.size())) faceIndex_ = index;
}

int FontPageLogic::points() const { return std::max(0, LeadingInteger(sizeText_)); }

Font FontPageLogic::build() const {
  Font font;
  font.height = points();
  font.width = 0;
  font.escapement = 0;
  font.orientation = 0;
  font.weight = bold_ ? 700 : 400;
  font.italic = italic_ ? 1 : 0;
  font.underline = underline_ ? 1 : 0;
  font.strikeOut = strikeOut_ ? 1 : 0;
  font.charSet = 128;
  font.outPrecision = 1;
  font.clipPrecision = 0;
  font.quality = 2;
  font.pitchAndFamily = 2;
  // Clear the whole name field first, so no stray bytes follow a short name in the record. With an
  // empty face list the name stays empty.
  font.faceName.fill('\0');
  if (faceIndex_ < static_cast<int>(faces_.size())) font.setFace(ToAnsi(faces_[static_cast<std::size_t>(faceIndex_)]));
  return font;
}

std::optional<Refusal> FontPageLogic::check() const { return CheckMaxChars(kSizeComboId, sizeText_, kMaxSizeChars); }

void FontPageLogic::apply(CQV620PAPDoc& document, int index) const {
  ObjectRecord record = document.object(index).record;
  record.setFont(build());
  record.setTextColour(colour_);
  document.replaceRecord(index, record);
}

}  // namespace qv::image
