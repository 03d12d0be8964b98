// The message of a table store that did not reach the printer (a printer removed or a store
// that refuses writes meanwhile): the windows say so and go on with the table in memory.
#pragma once

#include "papers/message_box.h"
#include "papers/paper_tool.h"
#include "papers/tool_texts.h"

namespace qv::papers {

inline void WarnStoreFailed(PaperTool& tool) {
  // A store refused over another program's newer table has told why already.
  if (tool.storeRefusedAsStale()) return;
  Warn(tool.messages(), ToolString(kStrAppTitle), text::kStoreFailed);
}

}  // namespace qv::papers
