// The printer commands of a job: job setup, image-buffer clear, issue and the solid area block.
#pragma once

#include <cstdint>

#include "common/job_settings.h"
#include "engine/byte_sink.h"

namespace qv::engine {

struct HeadRange {
  int first;
  int last;  // inclusive; first > last means no head
  bool operator==(const HeadRange&) const = default;
};

bool IsSingleHead(const JobSettings& settings);
// Heads configured by the job setup.
HeadRange SetupHeadRange(const JobSettings& settings);
// Heads whose planes a band sends.
HeadRange SentHeadRange(const JobSettings& settings);

// Left margin's share of every raster block's X, tenths of a millimetre: the paper's left
// margin less half of the paper width beyond 108.0 mm, never negative.
std::int64_t BlockXOffsetTenths(const PaperRecord& paper);

bool EmitJobSetup(ByteSink& sink, const JobSettings& settings);
bool EmitClear(ByteSink& sink);
bool EmitIssue(ByteSink& sink, std::int64_t copies, std::int64_t ribbonSave, bool rotate180);
// The solid rectangle of area printing (nothing when it lies outside the paper).
bool EmitAreaBlock(ByteSink& sink, const JobSettings& settings, bool rotated);

}  // namespace qv::engine
