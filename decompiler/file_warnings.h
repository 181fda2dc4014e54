#pragma once

#include "common/warnings.h"
#include "decompiler/decompilation.h"

// Adds the warnings of the file just printed, one per kind of finding: a
// file that is not recognised; words read past the end of the file; end
// markers that are not the marker; references printed as ERROR_..._RESOLVING
// markers, one per marker; texts that XML does not allow as they are.
void addFileWarnings(const Decompilation& scene, Warnings& warnings);
