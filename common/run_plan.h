#pragma once

#include "common/run_request.h"

#include <filesystem>
#include <string>
#include <vector>

// One file of the run: what to read, where to write, or why it fails
// without being converted.
struct PlannedFile {
    std::filesystem::path input;
    std::filesystem::path output;
    std::string failure;  // non-empty: the file fails with this reason
    bool makesOutputFolder = false;  // the output's folder, under -o, is made if it is missing (-r)
};

// A finding about the run's inputs rather than one file: a directory
// without a file to convert, a link to a folder that -r does not follow.
struct PlanWarning {
    std::filesystem::path subject;
    std::string message;
};

// The files of a run, in the order they are converted.
struct RunPlan {
    std::vector<PlannedFile> files;
    std::vector<PlanWarning> warnings;     // in the order found
    unsigned directoriesWithoutInput = 0;  // directory inputs without a file to convert
};

// Resolves each input and the output to paths and chooses single-file or
// directory mode per input: a directory gives its regular files with the
// input extension (any letter case), by name. An input that cannot be
// examined or listed, and an entry of the extension whose status cannot be
// read, are planned as files that fail on their own.
//
// Under Windows name rules, an input word whose last component holds "*"
// or "?" and that names no existing file (nor begins with "\\?\") gives
// the regular files of its folder that the component matches, by name, each
// an input of its own; one that matches none fails on its own ("no file
// matches stad*.cs"). The output is never expanded. An input or output
// whose name is a reserved device name fails on its own, as does each such
// entry of an input directory; the output word NUL (any case) for a single
// file is the device that takes everything and keeps nothing.
//
// A run that cannot start (an output that does not fit the inputs: a
// directory input with an output that is no existing directory, several
// inputs with one that is no directory, standard input among several
// inputs or into a directory, a binary output to a terminal) raises
// CommandLineRefused before anything is converted or written.
RunPlan planRun(const RunRequest& request, const FileKinds& kinds);

