// Copying job settings between record versions, spec versions and the conversion modes.
#include <gtest/gtest.h>

#include <cstring>

#include "common/job_settings.h"
#include "common/tests/job_settings_fixtures.h"
#include "platform/base/lasterror.h"

namespace qv {
namespace {

using testing::RawSettings;

// A full record whose every byte tells where it came from.
JobSettings Patterned(BYTE seed) {
  JobSettings settings;
  auto* bytes = reinterpret_cast<BYTE*>(&settings);
  // Byte i holds seed + i modulo 256, so records made with seeds 1 and 100 differ at every
  // patterned offset, and a byte that was or was not copied can be told apart.
  for (std::size_t i = 0; i < sizeof settings; ++i) bytes[i] = static_cast<BYTE>(seed + i);
  // The header has to be set after the fill, which would otherwise leave pattern bytes as sizes
  // and versions. The sizes are 220 public and 356 private bytes, 576 together.
  settings.pub.dmSpecVersion = DM_SPECVERSION_401;
  settings.pub.dmDriverVersion = kDriverVersion;
  settings.pub.dmSize = kPublicSettingsSize;
  settings.pub.dmDriverExtra = kPrivateSettingsSize;
  return settings;
}

// The sizes 188, 212 and 220 decide the version whatever is stored: 212 gives 0x400 even with
// 0x999 in the field. Any other size in the table, such as 200 or 576, falls back to the stored
// value, and a null record gives 0.
TEST(SpecVersionOf, BySizeElseStored) {
  const struct {
    WORD size;
    WORD stored;
    WORD expected;
  } cases[] = {{188, 0, 0x320}, {212, 0x999, 0x400}, {220, 0, 0x401}, {200, 0x123, 0x123}, {0, 0, 0}, {576, 0x401, 0x401}};
  for (const auto& c : cases) {
    DEVMODEW settings{};
    settings.dmSize = c.size;
    settings.dmSpecVersion = c.stored;
    EXPECT_EQ(SpecVersionOf(&settings), c.expected) << c.size;
  }
  EXPECT_EQ(SpecVersionOf(nullptr), 0);
}

// A null pointer on either side gives -1, and so does a source whose version comes out as 0. Size
// 200 matches no known layout and the zeroed record stores no version, so the third call fails
// that way. The destination must stay unchanged byte for byte.
TEST(CopyJobSettings, FailsWithoutVersionOnEitherSide) {
  JobSettings good = Patterned(1);
  DEVMODEW versionless{};
  versionless.dmSize = 200;
  JobSettings destination = Patterned(7);
  const JobSettings before = destination;
  EXPECT_EQ(CopyJobSettings(nullptr, &destination.pub), -1);
  EXPECT_EQ(CopyJobSettings(&good.pub, nullptr), -1);
  EXPECT_EQ(CopyJobSettings(&versionless, &destination.pub), -1);
  EXPECT_TRUE(testing::SameBytes(&destination, &before, sizeof destination));
}

TEST(CopyJobSettings, SameShapeCopiesEverything) {
  const JobSettings source = Patterned(1);
  JobSettings destination = Patterned(100);
  // A value that the source does not carry, so the check below can tell a kept version from a
  // copied one.
  destination.pub.dmDriverVersion = 0x111;
  // The result is the number of bytes copied, public and private together: 220 + 356.
  EXPECT_EQ(CopyJobSettings(&source.pub, &destination.pub), 576);
  EXPECT_TRUE(testing::SameBytes(&destination.priv, &source.priv, sizeof source.priv));
  // Only the bytes ahead of dmSpecVersion are compared as a block, because the driver version that
  // follows it belongs to the destination and is not copied.
  EXPECT_TRUE(testing::SameBytes(&destination.pub, &source.pub, offsetof(DEVMODEW, dmSpecVersion)));
  EXPECT_EQ(destination.pub.dmDriverVersion, 0x111);  // the destination's own
  EXPECT_EQ(destination.pub.dmSpecVersion, 0x401);
  EXPECT_EQ(destination.pub.dmFields, source.pub.dmFields);
  EXPECT_EQ(destination.pub.dmPanningHeight, source.pub.dmPanningHeight);
}

TEST(CopyJobSettings, OlderSourceFillsOnlyItsPart) {
  const JobSettings full = Patterned(1);
  RawSettings older = RawSettings::From(full, kOlderPublicSize, kOlderPrivateSize);
  // The full record carries the newer versions, so the shortened one is given the versions that go
  // with its 188-byte public part.
  older.devmode()->dmSpecVersion = 0x320;
  older.devmode()->dmDriverVersion = kOlderDriverVersion;
  JobSettings destination = Patterned(100);
  const JobSettings before = destination;

  // The copy is limited by the smaller source in each part separately. The total of 220 only
  // happens to equal the size of the newer public part.
  EXPECT_EQ(CopyJobSettings(older.devmode(), &destination.pub), 188 + 32);
  // The header goes on describing the destination's own layout, not the source's. If 188 and 32
  // were copied into these fields, the private part would be looked for in the wrong place.
  EXPECT_EQ(destination.pub.dmSize, 220);
  EXPECT_EQ(destination.pub.dmDriverExtra, 356);
  EXPECT_EQ(destination.pub.dmDriverVersion, kDriverVersion);
  EXPECT_EQ(destination.pub.dmSpecVersion, 0x401);
  EXPECT_EQ(destination.pub.dmFields, full.pub.dmFields);
  // Beyond the older public part and its 32 private bytes the destination is untouched.
  EXPECT_TRUE(testing::SameBytes(reinterpret_cast<BYTE*>(&destination.pub) + 188,
                                 reinterpret_cast<const BYTE*>(&before.pub) + 188, 32));
  // The private parts start at different offsets, 188 in the source and 220 here, so they have to
  // be copied separately and not as one run of bytes.
  EXPECT_TRUE(testing::SameBytes(&destination.priv, &full.priv, 32));
  EXPECT_TRUE(testing::SameBytes(reinterpret_cast<BYTE*>(&destination.priv) + 32,
                                 reinterpret_cast<const BYTE*>(&before.priv) + 32, 356 - 32));
}

// The reverse direction: a 576-byte source is cut to the destination's 188 + 32 bytes. The stored
// 0x777 is replaced by 0x320, the version that size 188 stands for, while the sizes and the driver
// version stay the destination's own.
TEST(CopyJobSettings, IntoOlderDestinationNormalisesItsVersion) {
  const JobSettings source = Patterned(1);
  RawSettings destination(kOlderPublicSize, kOlderPrivateSize);
  destination.devmode()->dmDriverVersion = kOlderDriverVersion;
  destination.devmode()->dmSpecVersion = 0x777;
  EXPECT_EQ(CopyJobSettings(&source.pub, destination.devmode()), 220);
  EXPECT_EQ(destination.devmode()->dmSpecVersion, 0x320);
  EXPECT_EQ(destination.devmode()->dmSize, 188);
  EXPECT_EQ(destination.devmode()->dmDriverExtra, 32);
  EXPECT_EQ(destination.devmode()->dmDriverVersion, kOlderDriverVersion);
  EXPECT_TRUE(testing::SameBytes(destination.privatePart(), &source.priv, 32));
}

// Size 200 matches no known layout, so the stored 0x0400 stands. With no private bytes in the
// destination, only the 200 public bytes are copied and counted.
TEST(CopyJobSettings, OddDestinationKeepsItsStoredVersion) {
  const JobSettings source = Patterned(1);
  RawSettings destination(200, 0);
  destination.devmode()->dmSpecVersion = 0x0400;
  EXPECT_EQ(CopyJobSettings(&source.pub, destination.devmode()), 200);
  EXPECT_EQ(destination.devmode()->dmSpecVersion, 0x0400);
  EXPECT_EQ(destination.devmode()->dmDriverExtra, 0);
}

// The size pointer is required in every mode, even the unknown mode 3. Clearing the last error in
// each round keeps a code left by the previous round from satisfying the check.
TEST(ConvertJobSettings, MissingSizeFailsInEveryMode) {
  JobSettings input = Patterned(1);
  JobSettings output = Patterned(2);
  for (DWORD mode : {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT, DWORD{3}}) {
    SetLastError(0);
    EXPECT_EQ(ConvertJobSettings(&input.pub, &output.pub, nullptr, mode), ConvertResult::Failed);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << mode;
  }
}

// The size is both input and output. CDM_CONVERT leaves it alone, so 575 stays 575 on failure. The
// older and defaults modes write back the size they need, 220 or 576, even when they fail, which
// is how a caller can ask for it with no buffer. A buffer that is too short is an invalid
// parameter for CDM_CONVERT but an insufficient buffer for the other two.
TEST(ConvertJobSettings, ModesSizesAndErrors) {
  const struct {
    const char* what;
    DWORD mode;
    bool withInput;
    bool withOutput;
    LONG size;
    ConvertResult result;
    LONG sizeAfter;
    DWORD error;  // checked on failure only
  } cases[] = {
      {"convert", CDM_CONVERT, true, true, 576, ConvertResult::Done, 576, 0},
      {"convert, short", CDM_CONVERT, true, true, 575, ConvertResult::Failed, 575,
       ERROR_INVALID_PARAMETER},
      {"convert, no output", CDM_CONVERT, true, false, 576, ConvertResult::Failed, 576,
       ERROR_INVALID_PARAMETER},
      {"convert, no input", CDM_CONVERT, false, true, 576, ConvertResult::Failed, 576,
       ERROR_INVALID_PARAMETER},
      {"older", CDM_CONVERT351, true, true, 220, ConvertResult::Done, 220, 0},
      {"older, short", CDM_CONVERT351, true, true, 219, ConvertResult::Failed, 220,
       ERROR_INSUFFICIENT_BUFFER},
      {"older, size query", CDM_CONVERT351, true, false, 0, ConvertResult::Failed, 220,
       ERROR_INSUFFICIENT_BUFFER},
      {"older, no input", CDM_CONVERT351, false, true, 220, ConvertResult::Failed, 220,
       ERROR_INVALID_PARAMETER},
      {"defaults", CDM_DRIVER_DEFAULT, false, true, 576, ConvertResult::FillDefaults, 576, 0},
      {"defaults, large", CDM_DRIVER_DEFAULT, false, true, 4096, ConvertResult::FillDefaults, 576, 0},
      {"defaults, short", CDM_DRIVER_DEFAULT, false, true, 100, ConvertResult::Failed, 576,
       ERROR_INSUFFICIENT_BUFFER},
      {"unknown mode", 3, true, true, 576, ConvertResult::Failed, 576, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Both records are rebuilt for each case, so a conversion that wrote to the output cannot
    // influence the next one.
    JobSettings input = Patterned(1);
    JobSettings output = Patterned(50);
    LONG size = c.size;
    SetLastError(0);
    const ConvertResult result = ConvertJobSettings(c.withInput ? &input.pub : nullptr,
                                                    c.withOutput ? &output.pub : nullptr, &size,
                                                    c.mode);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(size, c.sizeAfter) << c.what;
    // After a success the last error is not checked, so the zero in those rows is only a filler.
    if (result == ConvertResult::Failed) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
}

TEST(ConvertJobSettings, OlderLayoutHeaderAndPrivateBytes) {
  const JobSettings input = Patterned(1);
  RawSettings output(220, 0);  // just the 220 bytes the older layout needs
  // This also overwrites the header that the fixture set up, so every value expected below must
  // have been written by the conversion and not left over.
  std::memset(output.bytes().data(), 0xEE, output.bytes().size());
  LONG size = 220;
  ASSERT_EQ(ConvertJobSettings(&input.pub, output.devmode(), &size, CDM_CONVERT351),
            ConvertResult::Done);
  const DEVMODEW& out = *output.devmode();
  EXPECT_EQ(out.dmSpecVersion, 0x320);
  EXPECT_EQ(out.dmSize, 188);
  EXPECT_EQ(out.dmDriverVersion, 0x350);
  EXPECT_EQ(out.dmDriverExtra, 32);
  EXPECT_EQ(out.dmFields, input.pub.dmFields);
  // The older private part follows directly after the 188 public bytes and holds the first 32
  // bytes of the full one.
  EXPECT_TRUE(testing::SameBytes(output.bytes().data() + 188, &input.priv, 32));
}

// The public sizes are fixed and the private sizes come from the record: 188 + 16 = 204 for the
// older layout and 220 + 300 = 520 for the defaults. Both calls fail for lack of buffers, yet
// still report the size needed.
TEST(ConvertJobSettings, VersionRecordSetsTheSizes) {
  DriverVersionRecord versions;
  versions.olderPrivateSize = 16;
  versions.privateSize = 300;
  LONG size = 0;
  EXPECT_EQ(ConvertJobSettings(nullptr, nullptr, &size, CDM_CONVERT351, versions),
            ConvertResult::Failed);
  EXPECT_EQ(size, 204);
  EXPECT_EQ(ConvertJobSettings(nullptr, nullptr, &size, CDM_DRIVER_DEFAULT, versions),
            ConvertResult::Failed);
  EXPECT_EQ(size, 520);
}

}  // namespace
}  // namespace qv
