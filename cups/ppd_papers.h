// Paper records carried inside a PPD, so the filter prints with each paper's exact
// adjustments: one "*QV620Paper NUMBER: "HEX"" line per paper, the 160 record bytes in hex.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/paper_record.h"

namespace qv::cups {

inline constexpr int kFirstPaperNumber = 257;
inline constexpr char kPaperAttribute[] = "QV620Paper";

// The attribute lines of a table, numbered from 257.
std::string PaperAttributeLines(const std::vector<PaperRecord>& papers);

// The papers of a PPD's text. Nothing when there is none or any line is damaged: hex of the
// wrong length or with other characters, a record size other than 160, numbers that do not
// run 257, 258, ... without a gap; error then says which.
std::optional<std::vector<PaperRecord>> ReadPaperAttributes(std::string_view ppd, std::string& error);

}  // namespace qv::cups
