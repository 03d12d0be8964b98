// Paper rules shared by the paper edit dialog, the new-paper wizard and the command line:
// the data-exchange checks of the edit boxes, the validation over the field tables with their
// messages, new-paper defaults and storing the working values per model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/paper_record.h"
#include "papers/paper_fields.h"
#include "papers/paper_names.h"

namespace qv::papers {

// A message that refuses an action: the caption and text of its box (UTF-8).
struct Refusal {
  std::string caption;
  std::string text;
  bool operator==(const Refusal&) const = default;
};

// The framework's exchange of one number typed into an edit box: the parsed value, or the
// message (caption: the application title) when the text is not a number of its kind or lies
// outside [low, high].
struct Exchanged {
  int value = 0;
  std::optional<Refusal> refusal;
};
Exchanged ExchangeNumber(std::string_view text, FieldKind kind, int low, int high);
// The framework's length check of the name box: more than 60 bytes is refused.
std::optional<Refusal> ExchangeName(std::string_view name);

// The working values of a record as a form loads them; the name comes from the paper-name list.
PaperValues LoadPaperValues(const PaperRecord& record, std::string_view listName, HeadForm form);
// True when a shown value differs from what loading the record gives.
bool IsModified(const PaperValues& values, const PaperRecord& record, std::string_view listName,
                HeadForm form);

// The edit dialog's validation (caption "用紙の登録"); the first failing rule. shownIndex is
// skipped in the duplicate check.
std::optional<Refusal> ValidatePaper(const PaperValues& values, int shownIndex,
                                     const std::vector<std::string>& paperNames, HeadForm form);

// Writes the working values into a record the way the form stores them (the one-head form
// writes only its own fields and keeps the Head 1 slots). Returns false when the name does not
// fit the record. *sizeChanged tells whether width, length or a margin changed.
bool StorePaperValues(PaperRecord& record, const PaperValues& values, HeadForm form,
                      PlatformFamily family, bool* sizeChanged);

// New-paper wizard (its size boxes: NewPaperSizeFields of paper_fields.h).
// The page-2 size defaults of a paper type; for a type outside 0–4 only the top and bottom
// margins of current are reset.
PaperSize SizeDefaultsForType(int paperType, PaperSize current = {});
// Ribbon type of both heads for a new paper: narrow (1) below 60 mm, else wide (0).
int RibbonTypeForWidth(int widthMm);
// Page 1 name checks (caption "用紙の作成"), after the framework's 60-byte check.
std::optional<Refusal> CheckNewPaperName(std::string_view name, const std::vector<std::string>& paperNames);
// Page 2 range exchange of the six boxes (ranges of the page) and the margin check.
std::optional<Refusal> CheckNewPaperSize(const PaperSize& size);
// The complete record of a new paper; nullopt when the name does not fit the record.
std::optional<PaperRecord> NewPaperRecord(std::string_view name, int paperType, const PaperSize& size,
                                          PlatformFamily family);

}  // namespace qv::papers
