// One drawing object of a label image: its record and the buffer it owns (the text of a text
// object, the bitmap data of an image object).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "label/object_record.h"

namespace qv::image {

struct DrawingObject {
  ObjectRecord record;
  // Text objects: system code page bytes; the record's text length always equals its size.
  std::string text;
  // Image objects: the bitmap file after its 14-byte file header (information header, colour
  // table, pixels); the record's bits offset points at the pixels inside it.
  std::vector<std::uint8_t> bitmap;

  ObjectKind kind() const { return record.kind(); }
  // Sets the text and the record's text length together.
  void setText(std::string bytes);
  // What the object takes on the clipboard: 304, or 305 + text length for a text object.
  std::size_t clipboardSize() const;
};

}  // namespace qv::image
