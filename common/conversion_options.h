#pragma once

// What the run asks of every conversion besides its two paths.
struct ConversionOptions {
    bool writeOutput = true;     // false under -check: read and report only, create no file at all
    bool failOnWarning = false;  // -strict: a file with a warning fails and is not written
    // An existing regular output file whose bytes differ from the new
    // output is kept and the file fails (ExistingOutputKept): an edited
    // document, or a scene file that changed after its document was made.
    // Set by the run for each file; -force clears it. Under -check the
    // comparison is still made, and a file that would be kept fails.
    bool keepDifferingOutput = false;
};
