// The stream emulator on damaged streams: every mutation of good jobs decodes or fails with a
// message at an offset inside the stream, and never reads outside it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "stream/stream_decoder.h"

namespace qv::stream {
namespace {

using Bytes = std::string;

Bytes Cmd(const std::string& text) { return "\x1b" + text + Bytes("\n\0", 2); }

Bytes Block(const std::string& header, char letter, const Bytes& data) {
  Bytes out = "\x1b" + header + letter + ',';
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>(n >> shift);
  return out + ',' + data + Bytes("\n\0", 2);
}

// Good jobs as the engine writes them: setup, raster blocks of each kind, area block, issue.
std::vector<Bytes> GoodStreams() {
  const Bytes setup = Cmd("RO;040,0,0,000") + Cmd("RO;040,0,1,000") + Cmd("RO;020,1,0") + Cmd("D0910,0550,0910") +
                      Cmd("RO;014,0000,0000") + Cmd("AX;+000,+000,+00,+0000,+000") + Cmd("AY;+00,0,0") +
                      Cmd("AZ;0,+000,+000") + Cmd("RM;2,+00+000") + Cmd("RM;9,+00+000") + Cmd("AY;+00,0,1") +
                      Cmd("AZ;1,+000,+000") + Cmd("RM;2,+00+001") + Cmd("RM;9,+00+001") + Cmd("RO;011,11") +
                      Cmd("RO;005,1") + Cmd("RO;025,0") + Cmd("C");
  const Bytes issue = Cmd("XS;I,0001,0000C2500");
  // One literal row of 0xFF and one repeat fill the two rows, 16 dots. The length is passed
  // because the data starts with a NUL, at which the string would otherwise end.
  const Bytes blockA = Block("SG0;0000,0000,0008,0002,", 'A', Bytes("\x00\xFF\x7F\x01", 4));
  const Bytes blockB = Block("SG0;0000,0000,0016,0002,", 'B', Bytes("\x00\xFF\x00\xFF\x7F\x01", 6));
  const Bytes head2 = Block("SG1;0000,0000,0016,0002,", 'A', Bytes("\x01\x00\xFF\x7F\x01", 5));
  const Bytes area = Block("SG0;0100,0050,0240,0248,", 'A', Bytes("\x83\xFF\x7F\xF8", 4));
  // The streams cover leading zeros, two pages with a clear between them, an area among raster
  // blocks, and a 2832 × 7080 label. The last has only a B block, which still prints, as xor onto
  // an empty plane sets its dots.
  return {
      Bytes(3000, '\0') + setup + blockA + issue,
      setup + blockA + head2 + issue + Cmd("C") + blockB + issue,
      setup + blockA + area + head2 + issue,
      Cmd("D3000,1200,3000") + Cmd("RO;014,0000,0000") + Cmd("AY;+00,0,0") + blockB + issue,
  };
}

// Bytes that matter to the framing and the numbers.
constexpr char kTelling[] = {'\0', '\x1b', '\n', ',', ';', '+', '-', '0', '9', 'A', 'B', '\x7F', '\xFF', '\x80', 'S', 'G'};

// Works on its own copy, so the caller's good stream stays intact, and makes 1 to 4 edits. The
// loop ends early once the stream is empty, because a remainder by a size of 0 is undefined.
Bytes Mutate(Bytes bytes, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 6) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      // The table is a braced list without a closing NUL, so sizeof is exactly its number of
      // entries.
      case 1: bytes[at] = kTelling[random() % sizeof kTelling]; break;
      case 2: bytes.erase(at, 1 + random() % 8); break;
      case 3: bytes.insert(at, 1 + random() % 4, kTelling[random() % sizeof kTelling]); break;
      case 4: bytes.resize(at); break;
      case 5: {  // a piece of the stream repeated elsewhere
        const std::size_t from = random() % bytes.size();
        // substr makes a separate string first, so the insert does not read from the buffer it is
        // changing.
        bytes.insert(at, bytes.substr(from, 1 + random() % 40));
        break;
      }
    }
  }
  return bytes;
}

// Adds up the dots of both heads over the pages reported. A std::string keeps a readable NUL after
// its last byte, where an overrun by one would go unnoticed; the vector has none.
bool DecodeCopy(const Bytes& bytes, DecodeError& error, std::size_t& dots) {
  // An exact-size copy, so any read past the end is the sanitizer's to see.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  Decoded decoded;
  dots = 0;
  return Decode(copy, decoded, error, [&](const Page& page) {
    for (const HeadPlane& plane : *page.heads) dots += plane.DotCount();
  });
}

TEST(StreamDecoderRobustness, GoodStreamsDecode) {
  for (const Bytes& stream : GoodStreams()) {
    DecodeError error;
    std::size_t dots = 0;
    EXPECT_TRUE(DecodeCopy(stream, error, dots)) << error.message;
    EXPECT_GT(dots, 0u);
  }
}

TEST(StreamDecoderRobustness, MutatedStreamsDecodeOrFailInsideTheStream) {
  // The fixed seed lets a failing index be run again with the same damage.
  std::mt19937 random(620);
  const std::vector<Bytes> good = GoodStreams();
  int failed = 0;
  for (int i = 0; i < 1500; ++i) {
    // The good streams take turns, and damage starts from an intact one, so it does not pile up
    // from round to round.
    const Bytes bytes = Mutate(good[static_cast<std::size_t>(i) % good.size()], random);
    DecodeError error;
    std::size_t dots = 0;
    // Some mutations still decode, such as a changed raster byte, so success is accepted. A
    // failure must explain itself, at an offset no greater than the length.
    if (!DecodeCopy(bytes, error, dots)) {
      ++failed;
      EXPECT_FALSE(error.message.empty()) << i;
      EXPECT_LE(error.offset, bytes.size()) << i;
    }
  }
  // Shows that some streams did fail, so the checks in the branch above were really run.
  EXPECT_GT(failed, 0);
}

TEST(StreamDecoderRobustness, HostileNumbersInBlocksAndCommands) {
  const Bytes label = Cmd("D0100,0100,0100") + Cmd("AY;+00,0,0");
  struct Case {
    const char* name;
    Bytes stream;
  };
  const Case cases[] = {
      {"count far beyond the stream", "\x1bSG0;0000,0000,0008,0002,A," + Bytes("\xFF\xFF\xFF\xFF,", 5)},
      {"count of zero", Block("SG0;0000,0000,0008,0002,", 'A', "")},
      {"huge block size", Block("SG0;9999,9999,9999,9999,", 'A', Bytes("\x00\xFF\x7F\x01", 4))},
      {"width not a byte multiple", Block("SG0;0000,0000,0007,0002,", 'A', Bytes("\x00\xFF\x7F\x01", 4))},
      {"run longer than the block", Block("SG0;0000,0000,0008,0002,", 'A', Bytes("\x7F\x7F\xAA\x7F\x7F\xAA", 6))},
      {"difference block on no page", Block("SG1;0000,0000,0008,0001,", 'B', Bytes("\x00\xFF", 2))},
      {"area outside the label", Block("SG0;9999,9999,9999,9999,", 'A', Bytes("\x83\xFF\x7F\xF8", 4))},
      {"label of the largest size", Cmd("D9999,9999,9999")},
      {"issue with the largest count", Cmd("XS;I,9999,0000C2900")},
      {"unknown ribbon-save code", Cmd("XS;I,0001,0000C2900")},
      {"head number 9", Cmd("AY;+00,0,9")},
      {"escape alone", "\x1b"},
      {"block header cut", "\x1bSG0;00"},
  };
  for (const Case& c : cases) {
    // The label gives blocks a page to land on, and the closing issue gets the accepted ones
    // counted. A cut case runs on into the issue's bytes: after "SG0;00" the decoder meets an ESC
    // where a digit is expected.
    const Bytes stream = label + c.stream + Cmd("XS;I,0001,0000C2500");
    DecodeError error;
    std::size_t dots = 0;
    if (!DecodeCopy(stream, error, dots)) {
      EXPECT_FALSE(error.message.empty()) << c.name;
      EXPECT_LE(error.offset, stream.size()) << c.name;
    }
  }
}

}  // namespace
}  // namespace qv::stream
