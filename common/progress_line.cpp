/*
 * Redraws one terminal line in place with carriage returns, remembering the width shown so that
 * old text can be blanked.
 */
#include "common/progress_line.h"

#include <ostream>
#include <string>

namespace {

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
}

}  // namespace

void ProgressLine::show(std::size_t number, std::size_t total, std::string_view name)
{
    if (columns_ == 0) return;
    std::string text = '[' + std::to_string(number) + '/' + std::to_string(total) + "] ";
    text += name;
    // One column stays free: a line that fills the terminal wraps on some.
    const std::size_t room = columns_ > 1 ? columns_ - 1 : 1;
    std::size_t width = 0;
    std::size_t end = 0;
    // Stops at the first byte of the character that does not fit, so no UTF-8 sequence is split:
    // 10 columns cut "[1/2] abcdef" to "[1/2] abc".
    for (; end < text.size(); ++end) {
        if (!startsCharacter(text[end])) continue;
        if (width == room) break;
        ++width;
    }
    text.resize(end);
    terminal_ << '\r' << text;
    // Blanks the tail of a longer previous text, then rewrites so the cursor ends after the new
    // one.
    if (width < shownWidth_) terminal_ << std::string(shownWidth_ - width, ' ') << '\r' << text;
    terminal_.flush();
    shownWidth_ = width;
}

void ProgressLine::clear()
{
    // A repeated call, such as the destructor's, writes nothing.
    if (shownWidth_ == 0) return;
    terminal_ << '\r' << std::string(shownWidth_, ' ') << '\r';
    terminal_.flush();
    shownWidth_ = 0;
}
