// The instance's output buffer: every byte of the stream reaches the spooler through it.
#pragma once

#include "engine/byte_sink.h"
#include "engine/device_instance.h"

namespace qv::engine {

void ResetOutput(Instance& instance);
// Appends; dropped (success) while no document is open; false once output has failed.
bool AppendOutput(Instance& instance, const std::uint8_t* data, std::size_t size);
// Hands the buffered bytes to WritePrinter; a failure marks the output failed.
void FlushOutput(Instance& instance);

class OutputSink final : public ByteSink {
 public:
  explicit OutputSink(Instance& instance) : instance_(instance) {}
  bool append(const std::uint8_t* data, std::size_t size) override { return AppendOutput(instance_, data, size); }
  using ByteSink::append;

 private:
  Instance& instance_;
};

}  // namespace qv::engine
