#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

// Reads the whole input file into memory that `allocate(size)` provides
// (at least `size` bytes) and returns how many bytes were read. A regular
// file is read into a block of its size, in place; a pipe or device, whose
// size is not known beforehand, is read to its end first. A file that
// shrinks while it is read gives what was there. The path "-" reads
// standard input (see standard_streams.h).
//
// Raises ConversionFailure with the reason when the file cannot be opened
// ("cannot open input file: ...") or read ("cannot read input file: ...").
std::size_t readWholeFile(const std::filesystem::path& path, const std::function<char*(std::size_t)>& allocate);
