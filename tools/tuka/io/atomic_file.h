// Output files that appear complete or not at all, and one run's outputs
// together: all of them or none.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tuka_tool {

// Takes the next bytes of a streamed output; throws InputError when they
// cannot be written.
using OutputSink = std::function<void(const std::string& bytes)>;

struct OutputFile {
  std::string path;
  std::string content;
  // When set, the content instead, made while it is written: called once
  // with a sink for the bytes in order, so that a file far larger than
  // memory goes through a few blocks at a time. It joins the set as any
  // other output: written to its temporary file, put in place only with
  // all the others, removed on any failure (its own exceptions included).
  std::function<void(const OutputSink& sink)> stream = nullptr;
};

// Writes every file, or changes none, as far as the system allows:
//  - a regular file (new, or replaced) is written to a temporary file beside
//    it, which takes the old file's permissions (and owner, where allowed);
//    only when every temporary file is complete are they renamed into place,
//    each swapped with the old file, so that when one rename fails those
//    already done are swapped back (file systems that cannot swap two names
//    get a plain rename, which cannot be undone);
//  - a symbolic link is followed: its target is replaced, the link stays;
//  - a device, FIFO or socket is written in place as a stream, after the
//    temporary files and before the renames (a stream cannot be taken back);
//  - a directory, or a regular file with other hard links, is refused.
// On failure every temporary file is removed, nothing is renamed, and
// InputError names the path and the reason. A signal that ends the process
// leaves no temporary file (see temporary_files.h).
void WriteFilesTogether(const std::vector<OutputFile>& files);

// A run's outputs: WriteFilesTogether, with `standard_output` (the table or
// JSON the run prints) one of its streams, written once every temporary
// file is complete and before any is renamed into place. When standard
// output cannot take it (a full disk, `> /dev/full`), no file changes.
void WriteRunOutputs(const std::vector<OutputFile>& files, const std::string& standard_output);

// WriteFilesTogether for one file.
void WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace tuka_tool
