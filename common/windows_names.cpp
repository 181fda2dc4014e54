/*
 * Judges names by their text, without asking the file system. reservedDeviceName cuts a path to
 * its last component, then to the part before the first dot, and compares that in lower case with
 * the fixed names and the numbered devices.
 */
#include "common/windows_names.h"

#include "common/ascii.h"

#include <array>

namespace {

std::string_view lastComponent(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    std::string_view last = separator == std::string_view::npos ? path : path.substr(separator + 1);
    // "C:aux.cs" is aux.cs in the current folder of drive C.
    if (last.size() >= 2 && last[1] == ':' && separator == std::string_view::npos) last.remove_prefix(2);
    return last;
}

// The superscript digits one, two and three in UTF-8 (U+00B9, U+00B2,
// U+00B3): Windows reserves COM and LPT with these as well.
constexpr std::array<std::string_view, 3> kSuperscriptDigits{"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool isNumberedDevice(std::string_view lowered)
{
    if (!lowered.starts_with("com") && !lowered.starts_with("lpt")) return false;
    // "com" leaves nothing here and "com10" leaves two characters, so neither is reserved. A
    // superscript digit is two bytes long and needs its own comparison.
    const std::string_view digit = lowered.substr(3);
    if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
    for (std::string_view superscript : kSuperscriptDigits) {
        if (digit == superscript) return true;
    }
    return false;
}

}  // namespace

bool isVerbatimPath(std::string_view path)
{
    return path.starts_with("\\\\?\\");
}

std::string reservedDeviceName(std::string_view path)
{
    if (isVerbatimPath(path)) return {};
    std::string_view stem = lastComponent(path);
    // The first dot ends the stem: "logs/Aux .tar.gz" gives "Aux ", then "Aux", which is returned
    // in the case typed.
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::string lowered = toLower(stem);
    constexpr std::string_view kNamed[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (std::string_view device : kNamed) {
        if (lowered == device) return std::string(stem);
    }
    return isNumberedDevice(lowered) ? std::string(stem) : std::string();
}

// Takes the bare word only; "out/nul" and "nul.txt" are left to reservedDeviceName.
bool isNulWord(std::string_view word)
{
    return toLower(word) == "nul";
}

std::string_view withoutTrailingDotsAndBlanks(std::string_view name)
{
    std::string_view trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' ')) trimmed.remove_suffix(1);
    // "a.cs. " gives "a.cs", but ".." would become empty and is returned unchanged.
    return trimmed.empty() ? name : trimmed;
}
