// String table of the object property sheet.
#include "label/properties/property_texts.h"

namespace qv::image {

std::string PropertyString(int id) {
  if (id == kStrCoordinatesInconsistent) return "始点、終点座標の関係に誤りがあります！";
  return {};
}

}  // namespace qv::image
