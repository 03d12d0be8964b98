// Which pages the object property sheet shows for an object kind, in the sheet's order.
#pragma once

#include <cstdint>
#include <vector>

#include "label/object_record.h"

namespace qv::image {

// Dialog ids of the pages (149 position, 151 pen, 152 brush, 153 round corner, 150 font); none
// for a kind that is not an object kind.
std::vector<int> PagesOfKind(ObjectKind kind);

}  // namespace qv::image
