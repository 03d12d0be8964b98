// Fuzz target: the label editor's clipboard blocks; what decodes encodes to a block that
// decodes to the same object.
#include <cstdint>
#include <cstdlib>

#include "label/editing/clipboard_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::image;
  const std::optional<ClipboardObject> object = DecodeClipboardBlock({data, size});
  if (!object) return 0;
  const std::vector<std::uint8_t> again = EncodeClipboardBlock(object->record, object->text);
  const std::optional<ClipboardObject> reread = DecodeClipboardBlock(again);
  if (!reread || reread->record != object->record || reread->text != object->text) std::abort();
  return 0;
}
