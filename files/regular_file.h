// Files that never block and are never overwritten. A file is opened for reading only once it is
// known to be a regular file: open() waits for a writer on a FIFO, and a device may never answer.
// The kind is checked before opening and again on the descriptor, in case the file was swapped in
// between. New files are created exclusively, so an existing file is never replaced.
// POSIX only; the lowest layer of the program, with nothing of ours below it.
#pragma once

#include <cstddef>
#include <vector>

/// Why a file could not be read.
enum class FileProblem {
    None,
    NotFound,   ///< no such file, or a folder on its path is missing
    NotRegular, ///< a folder, FIFO, device or socket; never opened
    Unreadable, ///< exists but cannot be opened or read; the errno is kept
    TooLarge,   ///< larger than the caller's limit
};

/// Opens path read-only, non-blocking and close-on-exec when it is a regular file. Returns the
/// descriptor, or -1 with problem (NotFound, NotRegular or Unreadable) and error (an errno, 0 for
/// NotRegular) set.
int openRegularFile(const char* path, FileProblem& problem, int& error);

/// Reads the whole regular file at path into bytes, refusing one larger than maxBytes. Returns
/// None, or the problem with error set as openRegularFile does (TooLarge: 0). A file that shrinks
/// while it is read gives what was there.
FileProblem readRegularFile(const char* path, std::size_t maxBytes,
                            std::vector<unsigned char>& bytes, int& error);

/// One line's worth of text for a problem: "no such file", "not a regular file", the errno's
/// text for Unreadable, "larger than the limit".
const char* describeFileProblem(FileProblem problem, int error);

/// Creates path exclusively (never replacing a file, nor following a link there) and writes size
/// bytes to it. Returns 0, or the errno of the failure (EEXIST when path exists); a file it made
/// and could not finish is removed.
int writeNewFile(const char* path, const void* bytes, std::size_t size);
