// Output buffer of 4096 bytes, flushed when full, at page end, document end and reset.
#include "engine/output_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/spooler/spooler.h"

namespace qv::engine {

void ResetOutput(Instance& instance) {
  instance.output.size = kOutputBufferCapacity;
  instance.output.writePosition = 0;
  instance.output.used = 0;
  std::memset(instance.output.data, 0, sizeof instance.output.data);
}

bool AppendOutput(Instance& instance, const std::uint8_t* data, std::size_t size) {
  if (instance.flags & kOutputFailed) return false;
  if (!(instance.flags & kDocumentOpen)) return true;
  OutputBuffer& out = instance.output;
  while (size > 0) {
    const std::size_t space = kOutputBufferCapacity - out.used;
    if (size < space) {
      std::memcpy(out.data + out.used, data, size);
      out.used += static_cast<DWORD>(size);
      out.writePosition = out.used;
      return true;
    }
    std::memcpy(out.data + out.used, data, space);
    out.used = kOutputBufferCapacity;
    data += space;
    size -= space;
    FlushOutput(instance);
    if (instance.flags & kOutputFailed) return false;  // the rest can no longer be delivered
  }
  return true;
}

void FlushOutput(Instance& instance) {
  OutputBuffer& out = instance.output;
  if (out.used == 0) return;
  DWORD offset = 0;
  while (offset < out.used) {
    DWORD written = 0;
    // A write that reports success but takes nothing would never finish: a failure too.
    if (!WritePrinter(instance.printer, out.data + offset, out.used - offset, &written) || written == 0 ||
        written > out.used - offset) {
      instance.flags |= kOutputFailed;
      break;
    }
    offset += written;
  }
  out.used = 0;
  out.writePosition = 0;
  std::memset(out.data, 0, sizeof out.data);
}

}  // namespace qv::engine
