#pragma once

#include <filesystem>

// The temporary files that outputs are being written into, so that a run
// stopped by an interrupt removes every one of them before it ends: an
// interrupted conversion leaves nothing behind, however many outputs are
// open at the time.
//
// A small fixed table that an interrupt handler may read at any moment,
// also on another thread (Windows runs console handlers on a thread of
// their own): a slot's path is written before the slot is published, with
// fences in between, and each output withdraws only its own slot.

// Enters `path`; the result is the slot to withdraw later, or -1 when the
// table is full or the path too long (the output then works as before, but
// an interrupt leaves its temporary).
int enterPendingTemporary(const std::filesystem::path& path);

// Withdraws the slot that enterPendingTemporary gave; -1 is ignored.
void withdrawPendingTemporary(int slot) noexcept;

// Removes the file of every entered slot. Safe in a signal handler.
void removePendingTemporaries() noexcept;
