// Flattening a description into the cache block and reading it back with every reference checked.
#include "common/description_cache_block.h"

#include <cstring>
#include <string>

#include "common/description_builder.h"
#include "platform/base/little_endian.h"

namespace qv {
namespace {

// Converts a Description into one contiguous byte block and back. Writing measures everything
// first, allocates once, then fills the header, records and strings, and stamps the checksum last.
// Reading checks the size, signature, version and checksum before it looks at other fields, then
// walks the features and their options through a BlockReader. The reader bounds each reference and
// charges it to a budget shared by the whole block. A failed check returns null and drops the
// partly built description.
constexpr std::uint8_t kSignature[4] = {'Q', 'V', 'D', 'C'};

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { le::Write16(b.data() + at, v); }
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { le::Write32(b.data() + at, v); }
std::uint16_t Get16(const std::uint8_t* b, std::size_t at) { return le::Read16(b + at); }
std::uint32_t Get32(const std::uint8_t* b, std::size_t at) { return le::Read32(b + at); }
std::int32_t GetInt(const std::uint8_t* b, std::size_t at) { return le::ReadSigned32(b + at); }

// Appends strings after the records and notes where each one went.
class StringArea {
 public:
  // The block must already have its final size, because put() writes into it and does not grow it.
  // start is the first byte after the path text.
  StringArea(std::vector<std::uint8_t>& block, std::size_t start) : block_(block), next_(start) {}
  // Writes the offset and length pair at recordAt, then copies the bytes. With next_ at 276,
  // "Duplex" stores 276 and 6 and moves next_ to 282. There is no bounds check here: the strings
  // passed in must be the ones FlattenDescription counted when it sized the block.
  void put(std::size_t recordAt, const std::string& text) {
    Put32(block_, recordAt, static_cast<std::uint32_t>(next_));
    Put32(block_, recordAt + 4, static_cast<std::uint32_t>(text.size()));
    std::memcpy(block_.data() + next_, text.data(), text.size());
    next_ += text.size();
  }

 private:
  std::vector<std::uint8_t>& block_;
  std::size_t next_;
};

// Reads a block from outside: every reference is checked against the block before it is used.
class BlockReader {
 public:
  BlockReader(const std::uint8_t* block, std::size_t size) : block_(block), size_(size) {}

  // Whether count elements of elementSize bytes start at offset and end inside the block.
  bool fits(std::uint32_t offset, std::uint32_t count, std::size_t elementSize) const {
    // The offset is compared first so that the subtraction cannot wrap, and dividing avoids a
    // product that could overflow. In a block of 1000 bytes, offset 900 leaves 100 bytes, so four
    // records of 24 bytes fit and five do not. An offset equal to the size passes with a count of
    // 0, which is what an empty string at the end of the block needs.
    return offset <= size_ && count <= (size_ - offset) / elementSize;
  }

  // A list of count records of elementSize bytes inside the block, each byte taken only once.
  bool records(std::uint32_t offset, std::uint32_t count, std::size_t elementSize) {
    // The order matters: fits() bounds the count before the multiplication, and the budget is
    // charged only for a list that lies inside the block.
    return offset >= kDescriptionCacheHeaderSize && fits(offset, count, elementSize) &&
           spend(std::size_t{count} * elementSize);
  }

  // A byte string referenced by the offset and length fields at recordAt.
  bool string(std::size_t recordAt, std::string& out) {
    // The bytes are copied into out, so the result does not depend on the block staying in memory.
    const std::uint32_t offset = Get32(block_, recordAt);
    const std::uint32_t length = Get32(block_, recordAt + 4);
    if (!fits(offset, length, 1) || !spend(length)) return false;
    out.assign(reinterpret_cast<const char*>(block_ + offset), length);
    return true;
  }

  bool text16(std::size_t recordAt, std::u16string& out) {
    // The length field counts UTF-16 units, so the budget is charged two bytes for each unit. The
    // text is resized only after both checks have passed.
    const std::uint32_t offset = Get32(block_, recordAt);
    const std::uint32_t units = Get32(block_, recordAt + 4);
    if (!fits(offset, units, 2) || !spend(std::size_t{units} * 2)) return false;
    out.resize(units);
    for (std::uint32_t i = 0; i < units; ++i) out[i] = static_cast<char16_t>(Get16(block_, offset + 2 * i));
    return true;
  }

 private:
  // The records and strings of a block we wrote never overlap each other or the header, so
  // together they never exceed the rest of the block: this keeps a hostile block from making
  // many records point at one large string or many features share one long option list.
  bool spend(std::size_t bytes) {
    // Comparing before subtracting keeps the unsigned budget from wrapping round to a huge value.
    if (bytes > budget_) return false;
    budget_ -= bytes;
    return true;
  }

  const std::uint8_t* block_;
  std::size_t size_;
  // Must stay declared after size_, since members are initialised in declaration order and this
  // one reads it. The subtraction also needs a size of at least the header, which
  // UnflattenDescription checks before it creates a reader.
  std::size_t budget_ = size_ - kDescriptionCacheHeaderSize;
};

bool IsFlag(std::int64_t v) { return v == 0 || v == 1; }

}  // namespace

// The checksum runs over bytes 0 to 7, two zeros in place of the field, then the bytes from 10 on.
// The result is therefore the same before and after the field is filled in, so the writer and the
// reader can both call this on their block.
std::uint16_t DescriptionCacheBlockChecksum(const std::uint8_t* block, std::size_t size) {
  const std::uint8_t zero[2] = {0, 0};
  const std::size_t at = kDescriptionCacheChecksumOffset;
  if (size < at + 2) return DescriptionChecksum(block, size);
  std::uint16_t crc = DescriptionChecksumUpdate(0, block, at);
  crc = DescriptionChecksumUpdate(crc, zero, 2);
  return DescriptionChecksumUpdate(crc, block + at + 2, size - at - 2);
}

// The first pass adds up the sizes and the second writes, so a string added to one must be added
// to the other. For a path of 10 units, two features, three options in total and 100 bytes of
// other strings, the features start at 88, the options at 136 and the strings at 256, and the
// block is 376 bytes long.
std::optional<std::vector<std::uint8_t>> FlattenDescription(const Description& description) {
  const auto& features = description.features();
  std::size_t optionCount = 0;
  std::size_t stringBytes = description.path().size() * 2;
  for (const auto& f : features) {
    optionCount += f.options.size();
    stringBytes += f.name.size();
    for (const auto& o : f.options) {
      stringBytes += o.name.size() + o.translation.size() + o.value.size() + o.value2.size();
    }
  }
  const std::size_t featuresAt = kDescriptionCacheHeaderSize;
  const std::size_t optionsAt = featuresAt + features.size() * kDescriptionCacheFeatureSize;
  const std::size_t stringsAt = optionsAt + optionCount * kDescriptionCacheOptionSize;
  const std::size_t size = stringsAt + stringBytes;
  if (size > kDescriptionCacheMaxSize) return std::nullopt;

  // Zero filling matters: the reserved fields and the unused end of the header are not written
  // later, yet they are covered by the checksum.
  std::vector<std::uint8_t> block(size, 0);
  Put32(block, 0, static_cast<std::uint32_t>(size));
  std::memcpy(block.data() + 4, kSignature, sizeof kSignature);
  Put16(block, kDescriptionCacheVersionOffset, kDescriptionCacheVersion);
  Put16(block, 14, description.checksum());
  Put32(block, 16, static_cast<std::uint32_t>(description.modelCode()));
  Put32(block, 20, description.colorDevice() ? 1 : 0);
  Put32(block, 24, static_cast<std::uint32_t>(stringsAt));
  Put32(block, 28, static_cast<std::uint32_t>(description.path().size()));
  // The path comes first in the string area, two bytes per unit. The byte strings of the features
  // and options follow it.
  for (std::size_t i = 0; i < description.path().size(); ++i) Put16(block, stringsAt + 2 * i, description.path()[i]);
  Put32(block, 32, static_cast<std::uint32_t>(featuresAt));
  Put32(block, 36, static_cast<std::uint32_t>(features.size()));
  const int* table = DescriptionBuilder::featureTable(description);
  for (int i = 0; i < kDescriptionFeatureTableSize; ++i) {
    // An absent feature's -1 is stored as 0xFFFFFFFF and comes back as -1 through GetInt.
    Put32(block, 40 + 4 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(table[i]));
  }

  StringArea strings(block, stringsAt + description.path().size() * 2);
  // Runs on across the features, so each one owns a consecutive slice of the option records. A
  // feature without options stores the position where the next slice starts, with a count of 0.
  std::size_t optionAt = optionsAt;
  for (std::size_t i = 0; i < features.size(); ++i) {
    const DescriptionFeature& f = features[i];
    const std::size_t at = featuresAt + i * kDescriptionCacheFeatureSize;
    strings.put(at, f.name);
    Put32(block, at + 8, static_cast<std::uint32_t>(f.index));
    Put32(block, at + 12, static_cast<std::uint32_t>(f.defaultValue));
    Put32(block, at + 16, static_cast<std::uint32_t>(optionAt));
    Put32(block, at + 20, static_cast<std::uint32_t>(f.options.size()));
    for (const DescriptionOption& o : f.options) {
      strings.put(optionAt, o.name);
      strings.put(optionAt + 8, o.translation);
      strings.put(optionAt + 16, o.value);
      strings.put(optionAt + 24, o.value2);
      Put32(block, optionAt + 32, static_cast<std::uint32_t>(o.requiresPageRegion));
      block[optionAt + 36] = o.hasTranslation ? 1 : 0;
      block[optionAt + 37] = o.hasValue ? 1 : 0;
      optionAt += kDescriptionCacheOptionSize;
    }
  }
  // Has to be the last write, because a byte changed after it would make UnflattenDescription
  // refuse the block.
  Put16(block, kDescriptionCacheChecksumOffset, DescriptionCacheBlockChecksum(block.data(), size));
  return block;
}

std::unique_ptr<Description> UnflattenDescription(const std::uint8_t* block, std::size_t size) {
  if (!block || size < kDescriptionCacheHeaderSize || size > kDescriptionCacheMaxSize) return nullptr;
  // The stored size must equal the size passed in, so a block that was cut short or extended is
  // refused here.
  if (Get32(block, 0) != size || std::memcmp(block + 4, kSignature, sizeof kSignature) != 0) return nullptr;
  if (Get16(block, kDescriptionCacheVersionOffset) != kDescriptionCacheVersion) return nullptr;
  if (Get16(block, kDescriptionCacheChecksumOffset) != DescriptionCacheBlockChecksum(block, size)) return nullptr;

  BlockReader reader(block, size);
  auto description = std::make_unique<Description>();
  Description& d = *description;
  DescriptionBuilder::checksum(d) = Get16(block, 14);
  DescriptionBuilder::modelCode(d) = GetInt(block, 16);
  const std::int32_t colour = GetInt(block, 20);
  if (!IsFlag(colour)) return nullptr;
  DescriptionBuilder::colorDevice(d) = colour;
  // An empty path is refused as well, as the cache loader compares its file name with that of the
  // requested description.
  if (!reader.text16(24, DescriptionBuilder::path(d)) || DescriptionBuilder::path(d).empty()) return nullptr;

  const std::uint32_t featuresAt = Get32(block, 32);
  const std::uint32_t featureCount = Get32(block, 36);
  if (!reader.records(featuresAt, featureCount, kDescriptionCacheFeatureSize)) return nullptr;
  auto& features = DescriptionBuilder::features(d);
  // Records are taken one by one as they pass, so a hostile count cannot make a large allocation.
  for (std::uint32_t i = 0; i < featureCount; ++i) {
    const std::size_t at = featuresAt + std::size_t{i} * kDescriptionCacheFeatureSize;
    // The reference f holds until the next emplace_back on features, which happens only in the
    // next round of the loop.
    DescriptionFeature& f = features.emplace_back();
    if (!reader.string(at, f.name) || f.name.empty()) return nullptr;
    const std::int32_t index = GetInt(block, at + 8);
    // The stored index must agree with the one derived from the name. That also keeps it within 0
    // to 5 for the table lookups further down.
    if (index < 0 || index > kFeatureOther || index != DescriptionFeatureIndex(f.name)) return nullptr;
    f.index = index;
    f.defaultValue = GetInt(block, at + 12);
    const std::uint32_t optionsAt = Get32(block, at + 16);
    const std::uint32_t optionCount = Get32(block, at + 20);
    if (!reader.records(optionsAt, optionCount, kDescriptionCacheOptionSize)) return nullptr;
    // Dots per inch for resolutions, else an option index (0 also when there are no options).
    const bool defaultFits = index == kFeatureResolution
                                 ? f.defaultValue > 0
                                 : f.defaultValue == 0 ||
                                       (f.defaultValue > 0 && static_cast<std::uint32_t>(f.defaultValue) < optionCount);
    if (!defaultFits) return nullptr;
    for (std::uint32_t k = 0; k < optionCount; ++k) {
      const std::size_t optionAt = optionsAt + std::size_t{k} * kDescriptionCacheOptionSize;
      DescriptionOption& o = f.options.emplace_back();
      if (!reader.string(optionAt, o.name) || o.name.empty() || !reader.string(optionAt + 8, o.translation) ||
          !reader.string(optionAt + 16, o.value) || !reader.string(optionAt + 24, o.value2)) {
        return nullptr;
      }
      o.requiresPageRegion = GetInt(block, optionAt + 32);
      if (!IsFlag(o.requiresPageRegion) || !IsFlag(block[optionAt + 36]) || !IsFlag(block[optionAt + 37])) {
        return nullptr;
      }
      o.hasTranslation = block[optionAt + 36] != 0;
      o.hasValue = block[optionAt + 37] != 0;
    }
  }

  int* table = DescriptionBuilder::featureTable(d);
  for (int i = 0; i < kDescriptionFeatureTableSize; ++i) {
    const std::int32_t at = GetInt(block, 40 + 4 * static_cast<std::size_t>(i));
    // The range tests come before features[at] is read. A -1 is accepted at this point even if the
    // feature exists; the loop below catches that case.
    if (at != -1 && (at < 0 || static_cast<std::uint32_t>(at) >= featureCount || features[at].index != i)) {
      return nullptr;
    }
    table[i] = at;
  }
  // Each of the five features is listed in the table, and only once among the features.
  for (std::uint32_t i = 0; i < featureCount; ++i) {
    const int index = features[i].index;
    // Features numbered kFeatureOther have no table entry and are skipped. If "Duplex" stood at
    // positions 1 and 3, table[2] could match only one of them, and the other would fail here.
    if (index < kDescriptionFeatureTableSize && table[index] != static_cast<int>(i)) return nullptr;
  }
  return description;
}

}  // namespace qv
