/*
 * Keeps a fixed table of file paths that an interrupt handler can walk without taking a lock.
 * Entering claims a free slot, copies the path and publishes it; withdrawing frees the slot, and
 * the removal pass visits the published ones. The first entry also installs the removal pass as
 * the interrupt cleanup.
 */
#include "common/pending_temporaries.h"

#include "common/platform_files.h"

#include <array>
#include <atomic>
#include <cstring>

namespace {

using NativeChar = std::filesystem::path::value_type;

constexpr std::size_t kSlots = 16;
constexpr std::size_t kLongestPath = 1024;

// A slot goes from kFree to kClaimed to kPublished and back to kFree; kClaimed keeps other threads
// out while the path is half written, and the removal pass skips it.
enum SlotState : int { kFree, kClaimed, kPublished };

struct Slot {
    std::atomic<int> state{kFree};
    NativeChar path[kLongestPath + 1];
};

static_assert(std::atomic<int>::is_always_lock_free, "slot states are read in a signal handler");

std::array<Slot, kSlots> slots;

}  // namespace

int enterPendingTemporary(const std::filesystem::path& path)
{
    static const bool cleanupInstalled = (installInterruptCleanup(removePendingTemporaries), true);
    (void)cleanupInstalled;
    // In the form that removes it whatever its length.
    const std::filesystem::path removable = systemFilePath(path);
    const auto& native = removable.native();
    // The array holds one unit more, for the terminator.
    if (native.size() > kLongestPath) return -1;
    for (std::size_t index = 0; index < kSlots; ++index) {
        Slot& slot = slots[index];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kClaimed, std::memory_order_acquire)) continue;
        std::memcpy(slot.path, native.c_str(), (native.size() + 1) * sizeof(NativeChar));
        // The whole path is in place before a handler can see the slot.
        std::atomic_signal_fence(std::memory_order_release);
        slot.state.store(kPublished, std::memory_order_release);
        return static_cast<int>(index);
    }
    return -1;
}

void withdrawPendingTemporary(int slot) noexcept
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= kSlots) return;
    // The path stays in place; the state alone decides whether it counts.
    slots[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void removePendingTemporaries() noexcept
{
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kPublished) continue;
        std::atomic_signal_fence(std::memory_order_acquire);
        removeFileNow(slot.path);
    }
}
