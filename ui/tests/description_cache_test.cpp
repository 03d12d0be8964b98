// The per-process description cache: one cached description, its use count, uncached
// descriptions for other files while it is in use, and concurrent use from several threads.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "platform/codepage/codepage.h"
#include "ui/description_cache.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::WriteDescription;

class DescriptionCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileA_ = Utf8ToWide(WriteDescription(dir_.path(), "A.PPD", "*LanguageLevel: \"1\"\n").string());
    fileB_ = Utf8ToWide(WriteDescription(dir_.path(), "B.PPD", "*LanguageLevel: \"2\"\n").string());
    cache_.attach(nullptr);
  }
  void TearDown() override { cache_.detach(); }

  qv::testing::TempDir dir_;
  std::u16string fileA_, fileB_;
  DescriptionCache cache_;
};

TEST_F(DescriptionCacheTest, SameFileSharesTheCachedDescription) {
  const Description* first = cache_.acquireFile(fileA_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->modelCode(), 1);
  EXPECT_EQ(cache_.cached(), first);
  EXPECT_EQ(cache_.useCount(), 1);

  // The path is compared without regard to case of its letters.
  std::u16string upper = fileA_;
  for (auto& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  // Only the letter case differs, so it is the cached one even if the file system would not
  // find the upper-case name.
  const Description* second = cache_.acquireFile(upper);
  EXPECT_EQ(second, first);
  EXPECT_EQ(cache_.useCount(), 2);

  cache_.release(second);
  cache_.release(first);
  EXPECT_EQ(cache_.useCount(), 0);
  EXPECT_EQ(cache_.cached(), first);  // kept for the next user
}

TEST_F(DescriptionCacheTest, OtherFileWhileInUseIsUncached) {
  const Description* a = cache_.acquireFile(fileA_);
  const Description* b = cache_.acquireFile(fileB_);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->modelCode(), 2);
  EXPECT_EQ(cache_.cached(), a);
  EXPECT_EQ(cache_.useCount(), 1);
  cache_.release(b);  // freed (ASan reports a leak otherwise)
  EXPECT_EQ(cache_.useCount(), 1);
  cache_.release(a);

  // Unused: another file replaces the cached one.
  const Description* b2 = cache_.acquireFile(fileB_);
  EXPECT_EQ(cache_.cached(), b2);
  EXPECT_EQ(cache_.useCount(), 1);
  cache_.release(b2);
}

TEST_F(DescriptionCacheTest, MissingFileGivesNothingAndChangesNothing) {
  const Description* a = cache_.acquireFile(fileA_);
  cache_.release(a);
  EXPECT_EQ(cache_.acquireFile(Utf8ToWide((dir_.path() / "NONE.PPD").string())), nullptr);
  EXPECT_EQ(cache_.acquireFile(u""), nullptr);
  EXPECT_EQ(cache_.cached(), a);
  EXPECT_EQ(cache_.useCount(), 0);
  cache_.release(nullptr);
}

TEST_F(DescriptionCacheTest, ExtraReleaseDoesNotUnderflow) {
  const Description* a = cache_.acquireFile(fileA_);
  cache_.release(a);
  cache_.release(a);
  EXPECT_EQ(cache_.useCount(), 0);
}

TEST_F(DescriptionCacheTest, RepeatedAttachKeepsADescriptionInUse) {
  const Description* a = cache_.acquireFile(fileA_);
  cache_.attach(nullptr);
  EXPECT_EQ(cache_.cached(), a);
  EXPECT_EQ(a->modelCode(), 1);  // still alive
  cache_.release(a);
  cache_.attach(nullptr);
  EXPECT_EQ(cache_.cached(), nullptr);
}

TEST_F(DescriptionCacheTest, DetachFreesTheCachedDescription) {
  const Description* a = cache_.acquireFile(fileA_);
  cache_.release(a);
  cache_.detach();
  EXPECT_EQ(cache_.cached(), nullptr);
  EXPECT_EQ(cache_.useCount(), 0);
}

// Threads acquire and release two files at once, some holding the lock across a pair as the
// upgrade does. Every description handed out must be the file asked for, and at the end no
// use is left over.
TEST_F(DescriptionCacheTest, ConcurrentUseFromSeveralThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 150;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        bool useB = (t + round) % 3 == 0;
        const std::u16string& file = useB ? fileB_ : fileA_;
        int expectedModel = useB ? 2 : 1;
        if (round % 5 == 0) {
          std::lock_guard guard(cache_.lock());
          const Description* d = cache_.acquireFile(file);
          if (!d || d->modelCode() != expectedModel) ++wrong;
          cache_.release(d);
        } else {
          const Description* d = cache_.acquireFile(file);
          const Description* again = cache_.acquireFile(fileA_);
          if (!d || d->modelCode() != expectedModel) ++wrong;
          if (!again || again->modelCode() != 1) ++wrong;
          cache_.release(again);
          cache_.release(d);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(cache_.useCount(), 0);
  ASSERT_NE(cache_.cached(), nullptr);
}

}  // namespace
}  // namespace qv::ui
