// What the paper windows ask of the main frame: the label image (whether it holds drawing
// objects, emptying it and refreshing the bars), making a paper current and showing a changed
// table everywhere.
#pragma once

#include "papers/paper_file.h"

namespace qv::papers {

class PaperListHost : public LabelImage {
 public:
  // The paper combo selects index, the tool's current paper takes it, the counter and the
  // image follow.
  virtual void makePaperCurrent(int index) = 0;
  // The table changed: refill the paper combo and rebuild the paper list.
  virtual void papersChanged() = 0;
};

}  // namespace qv::papers
