// A paper of the tool's current printer: its stored record and the name its driver reports.
#pragma once

#include <string>

#include "common/paper_record.h"

namespace qv::papers {

struct Paper {
  PaperRecord record{};
  std::string name;  // system code page
};

}  // namespace qv::papers
