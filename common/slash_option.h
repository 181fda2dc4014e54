#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Windows programs commonly take options as "/name". Here options begin
// with a hyphen; in the Windows build a separate word "/" and an option's
// name ("/o", "/Check", "/output") is refused rather than taken as the
// input of that name in the root of the current drive, unless such a file
// or folder exists (`namesExistingPath`).
//
// The reason for refusing `word`, "unknown option '/o'; options begin with
// - here (did you mean -o?)", naming the first of `optionWords` (each as
// the usage spells it: "-o", "--output") whose name after its hyphens is
// the word's after the "/", in any letter case; none for any other word.
std::optional<std::string> slashOptionRefusal(std::string_view word, bool namesExistingPath,
                                              std::span<const std::string> optionWords);
