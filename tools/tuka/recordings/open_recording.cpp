/*
 * Decides from the path's ending, and from whether a metadata file exists beside it, how a
 * recording is stored, then opens it accordingly. RecordingFiles and OpenRecording make the same
 * tests in the same order; changed in one only, the listed files would no longer match those read.
 */
#include "recordings/open_recording.h"

#include <sys/stat.h>

#include "io/input_error.h"

namespace tuka_tool {

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsSigmfPair(const std::string& path) {
  return EndsWith(path, ".sigmf-meta") || EndsWith(path, ".sigmf-data") ||
         Exists(path + ".sigmf-meta");
}

}  // namespace

std::vector<std::string> RecordingFiles(const std::string& path) {
  // The .sigmf ending is tested first, so an archive stays one even when a file of its name plus
  // .sigmf-meta exists.
  if (EndsWith(path, ".sigmf") || !IsSigmfPair(path)) return {path};
  std::string base = path;
  // Both endings are 11 characters long, so cutting 11 turns x.sigmf-data into x; a bare name is
  // kept whole.
  for (const char* tail : {".sigmf-meta", ".sigmf-data"})
    if (EndsWith(path, tail)) base = path.substr(0, path.size() - 11);
  return {base + ".sigmf-meta", base + ".sigmf-data"};
}

Recording OpenRecording(const std::string& path, const std::optional<RawRecordingOptions>& raw) {
  if (EndsWith(path, ".sigmf")) {
    if (raw) throw InputError(path + ": a SigMF archive: --rate and --type are for raw files");
    return OpenSigmfArchive(path);
  }
  if (IsSigmfPair(path)) {
    if (raw) throw InputError(path + ": a SigMF recording: --rate and --type are for raw files");
    return OpenSigmfRecording(path);
  }
  if (!raw)
    throw InputError(path + ": no " + path +
                     ".sigmf-meta beside it; for a raw file give --rate and --type");
  return OpenRawRecording(path, *raw);
}

}  // namespace tuka_tool
