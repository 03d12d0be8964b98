// Application escapes: support query, copy count and the head colours.
#include <algorithm>
#include <cstring>

#include "engine/device_instance.h"
#include "engine/hooks.h"
#include "engine/job_commands.h"

namespace qv::engine {
namespace {

// Lets an application ask which escapes are supported, and read or change the copy count and head
// colours of its device. Changes go straight into the instance, where the next band separated or
// page issued picks them up. Head 1 and head 12 colours are offered only when the settings are not
// single-head.
constexpr ULONG kResultMinusOne = 0xFFFFFFFF;
constexpr LONG kMaxCopies = 9999;

// Returns false without touching value when the input is absent or too short; memcpy spares the
// caller any alignment duty.
bool ReadLong(ULONG size, const void* data, LONG& value) {
  if (!data || size < sizeof(LONG)) return false;
  std::memcpy(&value, data, sizeof value);
  return true;
}

void WriteLong(ULONG size, void* data, LONG value) {
  if (data && size >= sizeof(LONG)) std::memcpy(data, &value, sizeof value);
}

// Reports the head's colour (−1 when the head is not in use), then applies the request.
ULONG HeadColour(LONG& inUse, COLORREF& colour, ULONG inputSize, void* input, ULONG outputSize, void* output) {
  // Written before the request is applied, so the caller receives the former colour and can
  // restore it later. Without input the call is a pure query.
  WriteLong(outputSize, output, inUse ? static_cast<LONG>(colour) : -1);
  LONG request;
  if (ReadLong(inputSize, input, request)) {
    if (request == -1) {
      inUse = 0;
    } else {
      inUse = 1;
      colour = static_cast<COLORREF>(request);
    }
  }
  return 1;
}

}  // namespace

ULONG Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, void* input, ULONG outputSize, void* output) {
  if (escape == QUERYESCSUPPORT) {
    if (!input || inputSize < sizeof(WORD)) return 0;
    WORD asked;
    std::memcpy(&asked, input, sizeof asked);
    // A support query may come without a valid instance; it leaves the last error alone and counts
    // as not two-head.
    const Instance* instance = InstanceIfValid(surface ? surface->dhpdev : nullptr);
    const bool twoHead = instance && !IsSingleHead(instance->settings);
    switch (asked) {
      case SETCOPYCOUNT: return kMaxCopies;
      case QUERYESCSUPPORT:
      case QV_ESCAPE_HEAD2_COLOUR: return 1;
      case QV_ESCAPE_HEAD1_COLOUR:
      case QV_ESCAPE_HEAD12_COLOUR: return twoHead ? 1 : 0;
      default: return 0;
    }
  }
  Instance* instance = InstanceOfSurface(surface);
  if (!instance) return 0;
  PrivateSettings& p = instance->settings.priv;
  const bool twoHead = !IsSingleHead(instance->settings);
  switch (escape) {
    case SETCOPYCOUNT: {
      LONG request;
      if (!ReadLong(inputSize, input, request)) return kResultMinusOne;
      // A request of 0 becomes 1 and 12000 becomes 9999; the caller is told the count actually
      // kept.
      instance->copies = std::clamp<LONG>(request, 1, kMaxCopies);
      WriteLong(outputSize, output, instance->copies);
      return 1;
    }
    case QV_ESCAPE_HEAD1_COLOUR:
      return twoHead ? HeadColour(p.head1Use, p.head1Colour, inputSize, input, outputSize, output) : 0;
    case QV_ESCAPE_HEAD2_COLOUR:
      return HeadColour(p.head2Use, p.head2Colour, inputSize, input, outputSize, output);
    case QV_ESCAPE_HEAD12_COLOUR:
      return twoHead ? HeadColour(p.head12Use, p.head12Colour, inputSize, input, outputSize, output) : 0;
    default:
      return 0;
  }
}

}  // namespace qv::engine
