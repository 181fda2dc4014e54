#include "decompiler/text_sink.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/platform_text_files.h"

#include <algorithm>

TextSink::TextSink(std::uint64_t limit)
    : begin_(kept_.data()), next_(begin_), stop_(begin_), limit_(limit)
{
}

TextSink::TextSink(std::uint64_t limit, AtomicOutputFile& file)
    : block_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      begin_(block_.get()),
      next_(begin_),
      stop_(begin_ + kBufferSize),
      file_(&file),
      limit_(limit)
{
}

void TextSink::requireWithinLimit(std::uint64_t size) const
{
    if (size > limit_) {
        throw ConversionFailure("malformed scene file: the document would exceed " + std::to_string(limit_) + " bytes");
    }
}

void TextSink::overflow(std::string_view text)
{
    const std::size_t buffered = bufferedSize();
    requireWithinLimit(written_ + buffered + text.size());
    if (keepsText()) {
        // Room for the text and a buffer's worth more, where the limit is
        // checked again.
        const std::size_t room = buffered + text.size() + kBufferSize;
        if (kept_.size() < room) kept_.resize(std::max(room, 2 * kept_.size()));
        begin_ = kept_.data();
        next_ = copied(text, begin_ + buffered);
        stop_ = begin_ + room;
        return;
    }
    emit({begin_, buffered});
    next_ = begin_;
    if (text.size() < kBufferSize) {
        next_ = copied(text, next_);
    } else {
        emit(text);
    }
}

void TextSink::emit(std::string_view text)
{
    written_ += text.size();
    if constexpr (!kTextFilesEndLinesWithCrLf) {
        file_->write(text.data(), text.size());
        return;
    }
    lineEndBuffer_.resize(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    char* out = lineEndBuffer_.data();
    for (const char c : text) {
        if (c == '\n') *out++ = '\r';
        *out++ = c;
    }
    file_->write(lineEndBuffer_.data(), lineEndBuffer_.size());
}

void TextSink::finish()
{
    requireWithinLimit(written_ + bufferedSize());
    if (keepsText()) return;
    emit({begin_, bufferedSize()});
    next_ = begin_;
}
