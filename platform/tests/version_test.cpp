// The version query answers as the family chosen by QV620_PLATFORM.
#include <gtest/gtest.h>

#include "platform/base/version.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

// Queries the version under each platform setting in one process, so the answer has to follow the
// variable at every call, then checks that a bad size or null pointer is refused.
TEST(Version, FamilyFollowsTheEnvironment) {
  struct Case {
    const char* platform;
    DWORD id, major, minor;
  };
  // An unrecognised name answers like no name at all: id 2, version 5.1.
  for (const Case c : {Case{nullptr, 2, 5, 1}, Case{"win98", 1, 4, 10}, Case{"winme", 1, 4, 90},
                       Case{"other", 2, 5, 1}}) {
    SCOPED_TRACE(c.platform ? c.platform : "unset");
    ScopedEnv platform("QV620_PLATFORM", c.platform);
    OSVERSIONINFOA info{};
    // Must be set before the call, which refuses a wrong size such as the 20 below.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, c.id);
    EXPECT_EQ(info.dwMajorVersion, c.major);
    EXPECT_EQ(info.dwMinorVersion, c.minor);
  }
  OSVERSIONINFOA wrongSize{};
  wrongSize.dwOSVersionInfoSize = 20;
  EXPECT_FALSE(GetVersionExA(&wrongSize));
  EXPECT_FALSE(GetVersionExA(nullptr));
}

}  // namespace
}  // namespace qv::testing
