// The file operations of the old DOS platform on POSIX.
//
// FileExistenceCode opens for reading, checks with fstat that the path
// is a regular file, and closes; it answers with the DOS error codes the
// callers know. RenameNoReplace never replaces an existing file (DOS
// refused; POSIX rename silently destroys the target).
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

enum FileExistence : int {
  kFileExists = 0,
  kFileNotFound = 2,       // ENOENT, ENOTDIR
  kFileTooManyOpen = 4,    // EMFILE, ENFILE
  kFileOutOfMemory = 8,    // ENOMEM
  kFileNotReady = 21,      // EIO, ENXIO, ENODEV
  kFileOtherError = 0xff,  // anything else, a directory or a non-regular file
};

int FileExistenceCode(std::string_view path);
inline bool FileExists(std::string_view path) {
  return FileExistenceCode(path) == kFileExists;
}

// 0 on success, else the errno of the failure (EEXIST when `to` exists;
// EXDEV across file systems). renameat2 with RENAME_NOREPLACE, link and
// unlink where the file system answers EINVAL or ENOSYS.
int RenameNoReplace(std::string_view from, std::string_view to);

// 0 on success, else the errno of unlink.
int RemoveFile(std::string_view path);

// The directory a path names a file in: "." for a bare name, "/" for a
// file of the root.
std::string DirectoryOf(std::string_view path);

// The file's name, the part after the last "/".
std::string FileNameOf(std::string_view path);

// Writes all bytes to a file descriptor, going on after interrupted and
// partial writes; false when a write fails.
bool WriteAllBytes(int fd, std::string_view bytes);
// Reads size bytes at a file offset into data, going on after
// interrupted and partial reads; false when a read fails or the file
// ends first.
bool ReadAllBytesAt(int fd, char* data, std::size_t size, std::uint64_t offset);

// The size of a regular file, or nullopt.
std::optional<std::uint64_t> FileSize(std::string_view path);

// SIGXFSZ ignored for the whole process: a write beyond a file-size
// limit then fails (EFBIG) and is reported as a write error, instead of
// the signal killing the program mid-write. The programs call it first.
void IgnoreFileSizeSignal();

// A standard stream the caller closed ("zorvik-cli extract >&-") gets
// its number taken by /dev/null, read-only: else the first file the
// program opens (the lock file, an accumulation file) would get it, and
// what is written to that stream would go into the file. Writing to it
// fails, so output that goes nowhere is still reported as not written.
// The programs call it first.
void KeepStandardStreamNumbersTaken();

// An error value beside the errno values: the path names a FIFO, a
// device or a socket where a regular file is wanted.
inline constexpr int kNotRegularFile = -1;
// A file name (a template expanded) holding "/": it would leave the
// directory it is meant for.
inline constexpr int kNameHoldsSlash = -2;

// The error of a file whose fstat gave st where a regular file is
// wanted: EISDIR for a directory, else kNotRegularFile (0 when it is
// one).
inline int RegularFileError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

// The reason of an error value for the user: strerror's text, "not a
// regular file" for kNotRegularFile, "a file name holding /" for
// kNameHoldsSlash.
std::string ErrorText(int error);

// The path, and the reason in parentheses when the error is known:
// "/w/MAIL.IDX (Is a directory)". What a box appends to its text.
std::string PathWithReason(std::string_view path, int error);

// Why a file cannot be read as a regular file: an errno value of the
// open, EISDIR, kNotRegularFile; 0 when it can (not found is ENOENT).
int ReadProblem(std::string_view path);

// Why a work file cannot be written: an errno value of opening it (never
// through a symbolic link: ELOOP) or, when it is missing, of writing in
// its directory; EISDIR, kNotRegularFile; 0 when it can be.
int WriteProblem(std::string_view path);

// Has the names in dir ("" the root) on the disk: a file made, renamed
// or removed there stays so after a power cut.
void SyncDirectory(std::string_view dir);

}  // namespace zv
