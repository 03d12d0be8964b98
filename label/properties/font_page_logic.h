// Working values of the font page (CSetFont, 150): face, size, decorations and text colour,
// the font they build, and the OK step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "label/image_document.h"
#include "label/properties/property_values.h"

namespace qv::image {

inline constexpr int kFontPageId = 150;

class FontPageLogic {
 public:
  static constexpr int kFaceComboId = 1000;
  static constexpr int kSizeComboId = 1001;
  static constexpr int kSampleId = 1075;
  static constexpr int kBoldId = 1043, kItalicId = 1044, kUnderlineId = 1055, kStrikeOutId = 1056;
  static constexpr int kMaxSizeChars = 3;
  static constexpr std::array<int, 17> kSizes = {6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

  // True when the face name (UTF-8) survives the object's font record: system code page, at
  // most 31 bytes. Others cannot be chosen, as they would come back as another name.
  static bool Storable(std::string_view face);

  // faces: the installed families (UTF-8) in the list's order. The object's face is selected
  // when it is one of them, else the first.
  FontPageLogic(const ObjectRecord& record, std::vector<std::string> faces);

  const std::vector<std::string>& faces() const { return faces_; }
  int faceIndex() const { return faceIndex_; }
  const std::string& sizeText() const { return sizeText_; }
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  bool underline() const { return underline_; }
  bool strikeOut() const { return strikeOut_; }
  std::uint32_t colour() const { return colour_; }

  void chooseFace(int index);
  void setSizeText(std::string_view text) { sizeText_ = std::string(text); }
  void setBold(bool on) { bold_ = on; }
  void setItalic(bool on) { italic_ = on; }
  void setUnderline(bool on) { underline_ = on; }
  void setStrikeOut(bool on) { strikeOut_ = on; }
  void setColour(std::uint32_t colour) { colour_ = colour; }

  // The size in points the text asks for: its leading whole number; 0 (the default size) for
  // a text that is no positive number.
  int points() const;
  // The font record of the controls' choice.
  Font build() const;
  std::optional<Refusal> check() const;
  void apply(CQV620PAPDoc& document, int index) const;

 private:
  std::vector<std::string> faces_;
  int faceIndex_ = 0;
  std::string sizeText_;
  bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
  std::uint32_t colour_ = 0;
};

}  // namespace qv::image
