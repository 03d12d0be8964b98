// The rules of the paper record's edited fields, one table per head form: the record field, the
// kind of control, the accepted range, the unit, the edit length and how the shown value is
// kept in the record. The driver's paper-information dialog and the paper tool both read them.
#pragma once

#include <span>

#include "common/paper_record.h"
#include "common/printer_model.h"

namespace qv {

// Paper types: "名刺", "はがき", "カード", "封筒", "その他".
inline constexpr int kPaperTypeCount = 5;

// How a control takes its value: an edit box of signed or unsigned whole numbers, a list (the
// value is the row) or a check box (0 or 1).
enum class PaperFieldKind { Signed,
                            Unsigned,
                            List,
                            Check };

// The unit a value is shown and typed in.
enum class PaperFieldUnit {
  None,                 // list row, check box
  Millimetre,           // sizes and margins
  TenthMillimetre,      // overall position adjustments
  HundredthMillimetre,  // per-head position adjustments
  Step,                 // densities and ribbon voltages
};

// How a shown value is kept in its record field.
enum class PaperFieldStorage {
  AsShown,       // the value itself
  Micrometres,   // shown in whole millimetres (integer division), stored × 1000
  ThinLineBits,  // bits 4-7 of the option bits; bits 0-3 keep what they held
};

struct PaperFieldRule {
  LONG PaperRecord::*record;
  PaperFieldKind kind;
  PaperFieldUnit unit;
  int low;       // accepted range; for a list its rows
  int high;
  int maxChars;  // characters its edit box accepts; 0 for lists and check boxes
  PaperFieldStorage storage;

  bool accepts(long long value) const { return value >= low && value <= high; }
  // The value as a form shows it.
  int load(const PaperRecord& paper) const;
  // Keeps a shown value in the record; every other field stays as it was.
  void store(PaperRecord& paper, int value) const;
};

// The fields a head form edits, in record order. The one-head form edits no Head 1 slot and no
// per-head position; its one ribbon offers the wide and narrow types only.
std::span<const PaperFieldRule> PaperFieldRules(PrinterModel form);
// The rule of a record field in a form; null when the form does not edit it.
const PaperFieldRule* FindPaperFieldRule(PrinterModel form, LONG PaperRecord::*record);

}  // namespace qv
