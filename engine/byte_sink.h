// Destination of the printer command stream: the output buffer in a job, a byte vector in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::engine {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends the bytes; false when they can no longer be delivered (output failed).
  virtual bool append(const std::uint8_t* data, std::size_t size) = 0;
  bool append(std::string_view text) {
    return append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
};

class VectorSink final : public ByteSink {
 public:
  bool append(const std::uint8_t* data, std::size_t size) override {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  }
  using ByteSink::append;
  std::vector<std::uint8_t> bytes;
};

}  // namespace qv::engine
