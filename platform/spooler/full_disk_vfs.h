// Test-only: a file system layer for store connections on which every write fails as on a
// full disk, while reads work. Used when QV620_TEST_STORE_FULL=1 is in the environment.
#pragma once

namespace qv::spooler {

// Whether the environment asks for it (read on every store use: tests set it between calls).
bool TestStoreFull();
// The name of the layer to open connections with (registered on first use); null if it
// cannot be registered.
const char* FullDiskVfsName();

}  // namespace qv::spooler
