#include "decompiler/text_sink.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/platform_text_files.h"

#include <algorithm>

TextSink::TextSink(std::uint64_t limit) : limit_(limit), threshold_(kBufferSize)
{
}

TextSink::TextSink(std::uint64_t limit, AtomicOutputFile& file)
    : file_(&file), limit_(limit), threshold_(kBufferSize)
{
    buffer_.reserve(kBufferSize);
}

void TextSink::requireWithinLimit(std::uint64_t size) const
{
    if (size > limit_) {
        throw ConversionFailure("malformed scene file: the document would exceed " + std::to_string(limit_) + " bytes");
    }
}

void TextSink::overflow(std::string_view text)
{
    requireWithinLimit(written_ + buffer_.size() + text.size());
    if (keepsText()) {
        buffer_.append(text);
        threshold_ = buffer_.size() + kBufferSize;  // the next limit check
        return;
    }
    emit(buffer_);
    buffer_.clear();
    if (text.size() < kBufferSize) {
        buffer_.append(text);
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
    requireWithinLimit(written_ + buffer_.size());
    if (keepsText()) return;
    emit(buffer_);
    buffer_.clear();
}
