// Pages of the object property sheet by object kind.
#include "label/properties/property_pages.h"

#include "label/object_record.h"
#include "label/properties/brush_page_logic.h"
#include "label/properties/font_page_logic.h"
#include "label/properties/pen_page_logic.h"
#include "label/properties/position_page_logic.h"
#include "label/properties/round_page_logic.h"

namespace qv::image {

// Maps an object kind to the dialog ids of its property pages, in the order the sheet shows them.
// Every kind starts with the position page, and only shapes with an area get the brush page.
std::vector<int> PagesOfKind(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Image: return {kPositionPageId};
    case ObjectKind::Line: return {kPositionPageId, kPenPageId};
    case ObjectKind::Rectangle:
    case ObjectKind::Ellipse: return {kPositionPageId, kPenPageId, kBrushPageId};
    case ObjectKind::RoundRectangle: return {kPositionPageId, kPenPageId, kBrushPageId, kRoundPageId};
    case ObjectKind::Text: return {kPositionPageId, kFontPageId};
  }
  // Reached by values that match no case, such as ObjectKind{0}.
  return {};
}

}  // namespace qv::image
