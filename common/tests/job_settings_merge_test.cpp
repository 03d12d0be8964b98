// Merging incoming job settings: each public field's rule, the paper rule, the private part.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/tests/job_settings_fixtures.h"

namespace qv {
namespace {

using testing::RawSettings;

// Checks the merge rules with a paper table passed in directly, so no printer store takes part.
// Defaults gives complete settings for a description, Incoming turns such settings into a request
// that flags chosen fields, and Merged applies the request to fresh defaults and returns the
// result. Tests that need a special current state, a raw record or a failing merge call the merge
// themselves. The table holds three papers built here, given in millimetres and stored in
// micrometres, each with its own vertical adjustment so that a result shows which record it came
// from.
PaperRecord Paper(std::u16string_view name, LONG widthMm, LONG lengthMm, LONG vertical = 0) {
  PaperRecord record{};
  record.recordSize = kPaperRecordSize;
  record.setName(name);
  record.width = widthMm * 1000;
  record.length = lengthMm * 1000;
  record.verticalAdjustment = vertical;
  return record;
}

class MergeTest : public ::testing::Test {
 protected:
  MergeTest()
      : full_(testing::MakeDescription(testing::kFullDescription)),
        plain_(testing::MakeDescription(testing::kPlainDescription)),
        mono_(testing::MakeDescription(testing::kOneHeadMonoDescription)),
        table_({Paper(u"一番", 55, 91, 1), Paper(u"二番", 60, 100, 2), Paper(u"三番", 86, 54, 3)}) {}

  JobSettings Defaults(const Description& description) {
    JobSettings settings;
    DefaultJobSettings(settings, u"QV", description);
    return settings;
  }

  // Incoming settings from the defaults, changed, flagging only the given fields.
  JobSettings Incoming(DWORD fields, const std::function<void(JobSettings&)>& change = {}) {
    // The request starts from the full description even when it is merged under another one, so it
    // can ask for things the target printer lacks.
    JobSettings incoming = Defaults(*full_);
    // Replaces the flags of the defaults before change runs, so a callback may still alter them.
    incoming.pub.dmFields = fields;
    if (change) change(incoming);
    return incoming;
  }

  JobSettings Merged(const JobSettings& incoming, const Description& description,
                     int mode = kMergeApplication) {
    JobSettings current = Defaults(description);
    // A failed merge is reported here but does not stop the test; the caller then gets the
    // untouched defaults.
    EXPECT_TRUE(MergeJobSettingsWithTable(current, &incoming.pub, description, mode, table_));
    return current;
  }

  std::unique_ptr<Description> full_, plain_, mono_;
  // The three records answer to the numbers 257, 258 and 259, and their vertical adjustments are
  // 1, 2 and 3 in that order.
  PaperTable table_;
};

TEST_F(MergeTest, NoIncomingChangesNothing) {
  JobSettings current = Defaults(*full_);
  const JobSettings before = current;
  EXPECT_TRUE(MergeJobSettingsWithTable(current, nullptr, *full_, kMergeApplication, table_));
  // Comparing the whole struct byte for byte also catches a change to a field that no test names.
  EXPECT_TRUE(testing::SameBytes(&current, &before, sizeof current));
}

TEST_F(MergeTest, TooSmallOrVersionlessFailsChangingNothing) {
  // A record is refused for its shape before any field is looked at. 187 bytes is one short of the
  // smallest accepted public part, a private part of 356 bytes does not make up for a public part
  // of 100, and 200 bytes is not a known size, so with version 0 nothing identifies its layout.
  const struct {
    const char* what;
    WORD publicSize;
    WORD privateSize;
    WORD specVersion;
  } cases[] = {
      {"below the oldest public size", 187, 0, 0x320},
      {"a public part of 100 bytes", 100, 356, 0x401},
      {"unknown size without version", 200, 0, 0},
  };
  for (const auto& c : cases) {
    // The flagged copy count of 5 is valid by itself, so a merge that took fields before judging
    // the shape would leave a visible change.
    RawSettings incoming = RawSettings::From(Incoming(DM_COPIES, [](JobSettings& s) {
                                               s.pub.dmCopies = 5;
                                             }),
                                             c.publicSize, c.privateSize);
    // Has to follow From, which copies the version of the source settings into the record.
    incoming.devmode()->dmSpecVersion = c.specVersion;
    JobSettings current = Defaults(*full_);
    const JobSettings before = current;
    EXPECT_FALSE(MergeJobSettingsWithTable(current, incoming.devmode(), *full_, kMergeStored, table_))
        << c.what;
    EXPECT_TRUE(testing::SameBytes(&current, &before, sizeof current)) << c.what;
  }
}

TEST_F(MergeTest, EmptyPaperTableFails) {
  JobSettings current = Defaults(*full_);
  const JobSettings incoming = Incoming(DM_COPIES);
  // The request flags only copies, so the missing papers alone make the merge fail, even when no
  // paper is asked for.
  EXPECT_FALSE(MergeJobSettingsWithTable(current, &incoming.pub, *full_, kMergeStored, PaperTable()));
}

// One row of a field rule: the value sent in and what the merge must leave. The member pointer
// lets a single loop write and read whichever public field the row names.
struct FieldCase {
  const char* what;
  DWORD field;
  SHORT DEVMODEW::*member;
  SHORT incoming;
  SHORT expected;
  bool flagSet;  // the field's bit in dmFields after the merge
};

TEST_F(MergeTest, PublicFieldRulesOnTheFullDescription) {
  // An unacceptable value does not fail the merge but is replaced by a fixed or default one: 9999
  // copies stay 9999, while 10000, 0 and -3 become 1. Scale ends at 100 whatever is sent, and 450
  // dpi, which is not listed, becomes the default 600. The default source has no range check in
  // these rows: 7 stays 7.
  const FieldCase cases[] = {
      {"copies 0", DM_COPIES, &DEVMODEW::dmCopies, 0, 1, true},
      {"copies 10000", DM_COPIES, &DEVMODEW::dmCopies, 10000, 1, true},
      {"copies 9999", DM_COPIES, &DEVMODEW::dmCopies, 9999, 9999, true},
      {"copies −3", DM_COPIES, &DEVMODEW::dmCopies, -3, 1, true},
      {"scale 50", DM_SCALE, &DEVMODEW::dmScale, 50, 100, true},
      {"300 dpi listed", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, 300, 300, true},
      {"450 dpi not listed", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, 450, 600, true},
      {"negative quality", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, -3, 600, true},
      {"colour", DM_COLOR, &DEVMODEW::dmColor, 2, 2, true},
      {"monochrome", DM_COLOR, &DEVMODEW::dmColor, 1, 1, true},
      {"colour 7", DM_COLOR, &DEVMODEW::dmColor, 7, 1, true},
      {"duplex 2", DM_DUPLEX, &DEVMODEW::dmDuplex, 2, 2, true},
      {"duplex 3", DM_DUPLEX, &DEVMODEW::dmDuplex, 3, 3, true},
      {"duplex 4", DM_DUPLEX, &DEVMODEW::dmDuplex, 4, 1, true},  // flag kept from the defaults
      {"collate 1", DM_COLLATE, &DEVMODEW::dmCollate, 1, 1, true},
      {"collate 2", DM_COLLATE, &DEVMODEW::dmCollate, 2, 0, true},
      {"orientation landscape", DM_ORIENTATION, &DEVMODEW::dmOrientation, 2, 2, true},
      {"orientation 3", DM_ORIENTATION, &DEVMODEW::dmOrientation, 3, 1, true},
      {"default source 7", DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, 7, 7, true},
  };
  for (const FieldCase& c : cases) {
    const JobSettings merged =
        Merged(Incoming(c.field, [&](JobSettings& s) { s.pub.*c.member = c.incoming; }), *full_);
    EXPECT_EQ(merged.pub.*c.member, c.expected) << c.what;
    // The defaults already carry these bits, so this shows only that a merge does not clear them;
    // the next test starts without flags to see which rules set them.
    EXPECT_EQ((merged.pub.dmFields & c.field) != 0, c.flagSet) << c.what;
  }
}

TEST_F(MergeTest, AcceptedFieldsSetTheirFlagRejectedOnesLeaveIt) {
  // Current settings without any flag show which rules set the field's bit.
  const struct {
    const char* what;
    DWORD field;
    SHORT DEVMODEW::*member;
    SHORT incoming;
    SHORT expected;
    // The exact value of all flags, not just the tested bit, so a rule that sets a bit of another
    // field fails too. A replaced value may still set its bit, as copies 0 does with 0x100, but a
    // refused duplex or collate value leaves it clear.
    DWORD fieldsAfter;
  } cases[] = {
      {"default source", DM_DEFAULTSOURCE, &DEVMODEW::dmDefaultSource, 3, 3, 0x200},
      {"scale", DM_SCALE, &DEVMODEW::dmScale, 75, 100, 0x10},
      {"copies out of range", DM_COPIES, &DEVMODEW::dmCopies, 0, 1, 0x100},
      {"quality not listed", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, 450, 600, 0x400},
      {"colour", DM_COLOR, &DEVMODEW::dmColor, 2, 2, 0x800},
      {"duplex 2", DM_DUPLEX, &DEVMODEW::dmDuplex, 2, 2, 0x1000},
      {"duplex 0", DM_DUPLEX, &DEVMODEW::dmDuplex, 0, 1, 0},
      {"collate 1", DM_COLLATE, &DEVMODEW::dmCollate, 1, 1, 0x8000},
      {"collate −1", DM_COLLATE, &DEVMODEW::dmCollate, -1, 0, 0},
      {"orientation 0", DM_ORIENTATION, &DEVMODEW::dmOrientation, 0, 1, 0x1},
  };
  for (const auto& c : cases) {
    JobSettings current = Defaults(*full_);
    current.pub.dmFields = 0;
    // 9 is not an expected result in any row, so a match proves that the merge wrote the field,
    // also where the value was refused.
    current.pub.*c.member = 9;
    const JobSettings incoming = Incoming(c.field, [&](JobSettings& s) { s.pub.*c.member = c.incoming; });
    ASSERT_TRUE(MergeJobSettingsWithTable(current, &incoming.pub, *full_, kMergeApplication, table_))
        << c.what;
    EXPECT_EQ(current.pub.*c.member, c.expected) << c.what;
    EXPECT_EQ(current.pub.dmFields, c.fieldsAfter) << c.what;
  }
}

TEST_F(MergeTest, CapabilitiesTheDescriptionLacks) {
  // The plain description offers neither duplex nor collate; the mono one has no colour.
  const struct {
    const char* what;
    const Description* description;
    // The empty text in each inner row is unused, because messages take the outer one. Duplex and
    // collate end with value and flag both off, while colour on a monochrome printer falls back to
    // 1 but keeps its flag.
    FieldCase field;
  } cases[] = {
      {"duplex", plain_.get(), {"", DM_DUPLEX, &DEVMODEW::dmDuplex, 2, 1, false}},
      {"collate", plain_.get(), {"", DM_COLLATE, &DEVMODEW::dmCollate, 1, 0, false}},
      {"colour on monochrome", mono_.get(), {"", DM_COLOR, &DEVMODEW::dmColor, 2, 1, true}},
      {"resolution of no description", mono_.get(), {"", DM_PRINTQUALITY, &DEVMODEW::dmPrintQuality, 600, 300, true}},
  };
  for (const auto& c : cases) {
    // The same request could succeed under the full description; only the description given to
    // Merged makes the difference.
    const JobSettings merged = Merged(Incoming(c.field.field, [&](JobSettings& s) {
                                        s.pub.*c.field.member = c.field.incoming;
                                      }),
                                      *c.description);
    EXPECT_EQ(merged.pub.*c.field.member, c.field.expected) << c.what;
    EXPECT_EQ((merged.pub.dmFields & c.field.field) != 0, c.field.flagSet) << c.what;
  }
}

TEST_F(MergeTest, ColourAndResolutionSideEffects) {
  JobSettings merged = Merged(Incoming(DM_COLOR | DM_PRINTQUALITY, [](JobSettings& s) {
                                s.pub.dmColor = 2;
                                s.pub.dmPrintQuality = 300;
                                // A wrong vertical resolution on purpose: the merge must derive it
                                // from the accepted print quality instead of copying it.
                                s.pub.dmYResolution = 1234;
                              }),
                              *mono_);
  EXPECT_EQ(merged.pub.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_EQ(merged.pub.dmDisplayFlags, 0u);  // cleared whenever colour is merged
  // Merging colour leaves 24 bits per pixel even when the result is monochrome.
  EXPECT_EQ(merged.pub.dmBitsPerPel, 24u);
  EXPECT_EQ(merged.pub.dmYResolution, 300);  // 300 is this description's only resolution

  // Here 300 differs from the description's default of 600, so the vertical resolution is seen to
  // follow the chosen quality and not the default.
  merged = Merged(Incoming(DM_PRINTQUALITY, [](JobSettings& s) { s.pub.dmPrintQuality = 300; }),
                  *full_);
  EXPECT_EQ(merged.pub.dmYResolution, 300);
}

TEST_F(MergeTest, UnflaggedFieldsAreNotTaken) {
  const JobSettings merged = Merged(Incoming(0, [](JobSettings& s) {
                                      s.pub.dmCopies = 5;
                                      s.pub.dmOrientation = 2;
                                      s.pub.dmPaperSize = 258;
                                      // The device name has no flag in this request either; the
                                      // result must keep the name that Defaults gave it.
                                      s.pub.dmDeviceName[0] = u'X';
                                    }),
                                    *full_);
  const JobSettings defaults = Defaults(*full_);
  EXPECT_EQ(merged.pub.dmCopies, 1);
  EXPECT_EQ(merged.pub.dmOrientation, 1);
  EXPECT_EQ(merged.pub.dmPaperSize, 257);
  EXPECT_EQ(merged.pub.dmDeviceName[0], u'Q');
  EXPECT_EQ(merged.pub.dmFields, defaults.pub.dmFields);
}

TEST_F(MergeTest, PaperSelection) {
  // This copy has the name of paper 258 but an adjustment of -77 instead of the table's 2, so the
  // merged value tells whether the job's copy or the table's record was used.
  PaperRecord ownCopy = table_[1];
  ownCopy.verticalAdjustment = -77;  // the job's own adjustments
  PaperRecord renamed = ownCopy;
  // The name alone decides whether the copy still belongs to the numbered paper. With another
  // name, its -77 is dropped and the table's 2 comes back.
  renamed.setName(u"旧名");
  const struct {
    const char* what;
    SHORT number;
    PaperRecord copy;
    SHORT expectedNumber;
    std::u16string expectedName;
    LONG expectedVertical;
    // In tenths of a millimetre, from the record's micrometres: paper 258 is 60 mm wide, stored as
    // 60000 and expected here as 600.
    SHORT width, length;
  } cases[] = {
      {"same name keeps the job's copy", 258, ownCopy, 258, u"二番", -77, 600, 1000},
      {"different name takes the table's", 258, renamed, 258, u"二番", 2, 600, 1000},
      {"last paper", 259, renamed, 259, u"三番", 3, 860, 540},
      {"deleted paper falls back to 257", 260, ownCopy, 257, u"一番", 1, 550, 910},
      {"256 falls back to 257", 256, ownCopy, 257, u"一番", 1, 550, 910},
      {"negative falls back to 257", -1, ownCopy, 257, u"一番", 1, 550, 910},
  };
  for (const auto& c : cases) {
    // Number and copy are set separately so that they can disagree. In the fallback rows the copy
    // is named after 258 but the paper becomes 257, so the names differ and the table's first
    // record is taken with its adjustment of 1.
    const JobSettings merged = Merged(Incoming(DM_PAPERSIZE, [&](JobSettings& s) {
                                        s.pub.dmPaperSize = c.number;
                                        s.priv.paper = c.copy;
                                      }),
                                      *full_);
    EXPECT_EQ(merged.pub.dmPaperSize, c.expectedNumber) << c.what;
    EXPECT_EQ(merged.priv.paper.nameString(), c.expectedName) << c.what;
    EXPECT_EQ(merged.priv.paper.verticalAdjustment, c.expectedVertical) << c.what;
    // The form name must match the paper finally chosen, not the one requested.
    EXPECT_EQ(std::u16string(merged.pub.dmFormName), c.expectedName) << c.what;
    EXPECT_EQ(merged.pub.dmPaperWidth, c.width) << c.what;
    EXPECT_EQ(merged.pub.dmPaperLength, c.length) << c.what;
  }
}

TEST_F(MergeTest, FormNameFollowsThePaperCopyEvenWithoutPaperSize) {
  JobSettings current = Defaults(*full_);
  // Spoils the form name so that the check below passes only if the merge writes it again.
  current.pub.dmFormName[0] = u'?';
  const JobSettings incoming = Incoming(DM_COPIES);
  ASSERT_TRUE(MergeJobSettingsWithTable(current, &incoming.pub, *full_, kMergeApplication, table_));
  // No paper in table_ has this name. It comes from the paper copy in the defaults, which stays in
  // place because the request does not flag a paper size.
  EXPECT_EQ(std::u16string(current.pub.dmFormName), u"名刺４号(55 x 91)");
}

TEST_F(MergeTest, OwnPrivatePartIsTakenWithTheCurrentChecksum) {
  // No public field is flagged, yet the private values arrive: the private part is accepted as a
  // whole for being our own, apart from its checksum and paper copy.
  const JobSettings merged = Merged(Incoming(0, [](JobSettings& s) {
                                      s.priv.checksum = 0x1234;
                                      s.priv.brightness = -40;
                                      s.priv.drawType = 7;
                                      s.priv.paper.verticalAdjustment = 99;  // not flagged: the paper copy stays the current one
                                    }),
                                    *full_);
  EXPECT_EQ(merged.priv.brightness, -40);
  EXPECT_EQ(merged.priv.drawType, 7);
  // The 0x1234 sent in must not survive; the checksum has to match the description the settings
  // were merged under.
  EXPECT_EQ(merged.priv.checksum, full_->checksum());
  EXPECT_EQ(merged.priv.paper.verticalAdjustment, 0);
}

TEST_F(MergeTest, ForeignPrivatePartIsIgnored) {
  JobSettings foreign = Incoming(DM_COPIES | DM_PAPERSIZE, [](JobSettings& s) {
    s.pub.dmCopies = 3;
    s.pub.dmPaperSize = 257;
  });
  // Another driver's bytes, even where our paper copy would be; they even spell the name of
  // the table's first paper there, which must not make them pass for a paper record.
  std::memset(&foreign.priv, 0x41, sizeof foreign.priv);
  // Written over the filler, so only the name looks right while the rest of the record is still
  // 0x41 bytes.
  foreign.priv.paper.setName(u"一番");
  const JobSettings defaults = Defaults(*full_);
  const JobSettings merged = Merged(foreign, *full_);
  EXPECT_EQ(merged.pub.dmCopies, 3);
  // Stops at the paper copy, which does change in this merge because the paper size is flagged.
  EXPECT_TRUE(testing::SameBytes(&merged.priv, &defaults.priv, offsetof(PrivateSettings, paper)));
  // The current copy's name differs from the table's, so the table record is taken.
  EXPECT_EQ(merged.priv.paper.nameString(), u"一番");
  // The table's value. Had the name been enough to accept the foreign bytes, the filler would show
  // here.
  EXPECT_EQ(merged.priv.paper.verticalAdjustment, 1);
}

TEST_F(MergeTest, OlderLayoutReplacesOnlyTheStartOfThePrivatePart) {
  JobSettings source = Incoming(DM_COPIES, [](JobSettings& s) {
    s.pub.dmCopies = 4;
    s.priv.colorAdjustment.caRedGamma = 2500;
    s.priv.rotate180 = 0;  // beyond the 32 older bytes: must not arrive
  });
  // Shrinks both parts: the private bytes now start right after the shorter public part, so the
  // merge must find them by the record's own size and not by the current layout.
  RawSettings older = RawSettings::From(source, kOlderPublicSize, kOlderPrivateSize);
  // Set after From, which copied the current versions. Together with the two sizes they describe
  // the older layout.
  older.devmode()->dmSpecVersion = 0x320;
  older.devmode()->dmDriverVersion = kOlderDriverVersion;
  JobSettings current = Defaults(*full_);
  ASSERT_TRUE(MergeJobSettingsWithTable(current, older.devmode(), *full_, kMergeStored, table_));
  EXPECT_EQ(current.pub.dmCopies, 4);
  // The sizes describe the result, which stays in the current layout; taking them from the
  // incoming record would misplace the private part.
  EXPECT_EQ(current.pub.dmSize, 220);
  EXPECT_EQ(current.pub.dmDriverExtra, 356);
  EXPECT_EQ(current.priv.colorAdjustment.caRedGamma, 2500);
  // Still the default of 1. The 0 in the source lies past the end of the shortened private part.
  EXPECT_EQ(current.priv.rotate180, 1);
  EXPECT_EQ(current.priv.checksum, full_->checksum());
}

TEST_F(MergeTest, OlderPublicPartWithoutPrivatePart) {
  RawSettings older = RawSettings::From(Incoming(DM_ORIENTATION, [](JobSettings& s) {
                                          s.pub.dmOrientation = 2;
                                        }),
                                        kOlderPublicSize, 0);
  JobSettings current = Defaults(*full_);
  const JobSettings before = current;
  ASSERT_TRUE(MergeJobSettingsWithTable(current, older.devmode(), *full_, kMergeApplication, table_));
  EXPECT_EQ(current.pub.dmOrientation, 2);
  // Compares only the bytes ahead of the checksum.
  EXPECT_TRUE(testing::SameBytes(&current.priv, &before.priv, offsetof(PrivateSettings, checksum)));
}

// An expected 2 means that the incoming landscape was taken, and 1 that the portrait of the
// defaults was kept. The lock holds the orientation in application mode but not for stored
// defaults. With our own private part the incoming lock counts, even over a current lock of 1, so
// the private part has to be merged before the orientation is judged.
TEST_F(MergeTest, OrientationLockAgainstMode) {
  const struct {
    const char* what;
    LONG incomingLock;
    bool ownPrivatePart;
    LONG currentLock;
    int mode;
    SHORT expected;
  } cases[] = {
      {"lock, application", 1, true, 0, kMergeApplication, 1},
      {"lock, stored defaults", 1, true, 0, kMergeStored, 2},
      {"lock, any other mode counts as application", 1, true, 0, 2, 1},
      {"no lock, application", 0, true, 1, kMergeApplication, 2},
      {"foreign part keeps the current lock", 0, false, 1, kMergeApplication, 1},
      {"foreign part, stored defaults", 0, false, 1, kMergeStored, 2},
  };
  for (const auto& c : cases) {
    JobSettings incoming = Incoming(DM_ORIENTATION, [&](JobSettings& s) {
      s.pub.dmOrientation = 2;
      s.priv.orientationLock = c.incomingLock;
      // Another signature makes the private part foreign, so its lock of 0 is ignored and the one
      // in current decides.
      if (!c.ownPrivatePart) s.priv.signature = 0x4B434150;
    });
    JobSettings current = Defaults(*full_);
    current.priv.orientationLock = c.currentLock;
    ASSERT_TRUE(MergeJobSettingsWithTable(current, &incoming.pub, *full_, c.mode, table_)) << c.what;
    EXPECT_EQ(current.pub.dmOrientation, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qv
