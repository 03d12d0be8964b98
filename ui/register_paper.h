// "登録" of the paper-information dialog: the job's paper copy into the printer's paper table.
#pragma once

namespace qv::ui {

struct SheetState;

// Puts the job's paper copy into the sheet's table at the selected index and into the printer's
// stored table (as it is now: papers another program stored meanwhile stay) and stores that; when the printer's default job settings select that paper,
// their copy is replaced too and the change is broadcast. False when nothing could be stored
// (the printer could not be opened for administration or the store refused); the stored table
// is then as it was, because reading, changing and storing are one transaction.
bool RegisterPaper(SheetState& state);

}  // namespace qv::ui
