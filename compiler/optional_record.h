#pragma once

// A record of its own that a record may have behind one of its offsets and
// that few records have (a model block's light configuration, held by one
// layout only), in the room of one pointer: a list of one record or none
// (model_list.h), made in the document's memory by the reader or on the
// heap by hand.

#include "compiler/model_list.h"

#include <memory_resource>

template <typename Record>
class OptionalRecord {
public:
    bool has() const { return !record_.empty(); }

    // The record; a default one when there is none.
    const Record& value() const { return has() ? record_[0] : kNone; }
    // The record, which there must be.
    Record& operator*() { return record_.at(0); }

    // A new default record, in `memory` (which outlives it) or on the heap,
    // in place of the one there was.
    Record& makeIn(std::pmr::memory_resource& memory)
    {
        record_ = List<Record>::roomIn(memory, 1);
        return record_.emplace_back();
    }
    Record& make()
    {
        record_.clear();
        return record_.emplace_back();
    }

private:
    static constexpr Record kNone{};

    List<Record> record_;
};
