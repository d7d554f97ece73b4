// Allocation failures become the "not enough memory" codes and leave nothing
// allocated. This test program replaces the global allocator so that a test
// can make one chosen allocation fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/window_table.h"

namespace {
// Allocations that still succeed before one fails; -1 = never fail.
int allocationsBeforeFailure = -1;

// Kept out of line so that the compiler does not pair an inlined free()
// with the operator new it sees at the call site.
[[gnu::noinline]] void Release(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
  if (allocationsBeforeFailure == 0) {
    allocationsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace window {
namespace {

TEST(AllocationFailure, InitWindowsReportsNotEnoughMemory) {
  for (int succeeding = 0; succeeding <= 2; ++succeeding) {
    SCOPED_TRACE(succeeding);
    support::ScriptedPc pc;
    Toolkit tk{pc};
    int err = -2;
    allocationsBeforeFailure = succeeding;
    InitWindows(tk, 25, 80, err);
    const bool failed = allocationsBeforeFailure == -1;
    allocationsBeforeFailure = -1;
    if (succeeding < 2) {
      EXPECT_TRUE(failed);
      EXPECT_EQ(err, 2);
      EXPECT_EQ(tk.inUse[0], 0);
      EXPECT_EQ(tk.stackingOrder[0], kEmptySlot);
      EXPECT_TRUE(tk.windowTable[0].buffer.empty());
      EXPECT_TRUE(tk.screenImage.empty());
    } else {
      EXPECT_FALSE(failed) << "the toolkit takes two buffers";
      EXPECT_EQ(err, 0);
    }
  }
}

TEST(AllocationFailure, OpenWindowReportsNotEnoughMemoryAndTheHandleStaysFree) {
  support::ScriptedPc pc;
  Toolkit tk{pc};
  int err = -2;
  InitWindows(tk, 25, 80, err);
  ASSERT_EQ(err, 0);
  int handle = -1;
  allocationsBeforeFailure = 0;
  OpenWindow(tk, 5, 20, 2, 2, 6, 21, handle, err);
  allocationsBeforeFailure = -1;
  EXPECT_EQ(err, 3);
  EXPECT_EQ(tk.inUse[handle], 0);
  EXPECT_EQ(tk.stackingOrder[1], kEmptySlot);
  int top = -1;
  WinGetTop(tk, top);
  EXPECT_EQ(top, 0);

  OpenWindow(tk, 5, 20, 2, 2, 6, 21, handle, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(handle, 1);
}

}  // namespace
}  // namespace window
