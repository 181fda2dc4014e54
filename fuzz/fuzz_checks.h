#pragma once

#include "decompiler/game_module.h"

#include <string_view>

// Checks the fuzz targets make on what the tools produce. Each stops the
// run (abort, so the fuzzer keeps the input) with a message on standard
// error when the check fails.

// A file is refused as no scene file exactly when it lacks the magic:
// `reason` is the decompiler's failure for the file (empty when it wrote a
// document), `hasMagic` whether the file begins with the magic.
void requireRefusedOnlyWithoutMagic(bool hasMagic, std::string_view reason);

// `document` loads as XML.
void requireLoadableXml(std::string_view document);

// The round trip settles: compiling `document` and decompiling the file,
// again and again, reaches a document that comes back unchanged within a few
// rounds. The format's own losses (a null accessor coming back as the name
// "NULL", a call of an unresolved target calling entry 0, a call of an entry
// without a name coming back as a null accessor call) can chain, each round
// taking one step, so a few rounds are allowed but not more. Every document
// on the way must compile.
void requireRoundTripSettles(std::string_view document, const GameModule& module);
