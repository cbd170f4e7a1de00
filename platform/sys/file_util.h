// Files as the program names them: found case-insensitively, replaced atomically.
//
// Users of the original platform name files in any case ("SHARES.SEQ" finds shares.seq).
// A save never destroys the previous file: the new one is written to a temporary file in
// the same folder, flushed to disk and renamed over the old one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The path of an existing file whose name matches `name` ignoring case, looked up in `dir`
// (a name with a folder part is looked up in that folder); empty when there is none.
std::string find_file(const std::string& name, const std::string& dir = ".");
// find_file() in the working directory, then in the program's own directory; never along PATH.
std::string find_config_file(const std::string& name);
// The folder holding the running executable.
std::string program_dir();
// The path to use for `name`: an existing file's real name when one matches, else `name` itself.
std::string resolve_path(const std::string& name, const std::string& dir = ".");

// fopen() of resolve_path(name); for reading, a missing file gives nullptr.
FILE* open_file(const std::string& name, const char* mode);
bool file_exists(const std::string& name);
bool remove_file(const std::string& name);
bool rename_file(const std::string& from, const std::string& to);

// Makes `copy` a copy of the existing file `from`, which stays where it is (a hard link where
// the folder allows one, else a full copy); an existing `copy` is replaced only when complete.
bool keep_copy(const std::string& from, const std::string& copy);

// The cause of a failed file operation as a user reads it: "disk full", "permission denied",
// "read-only file system", else the system's text for the error number.
std::string describe_error(int error_number);

// Removes the temporary files that saves (AtomicFile, keep_copy) of the named files left in
// `dir`: entries "." + name + ".tmp" + six letters or digits, name matching one of `names`
// ignoring case, last changed before `older_than` (seconds since the epoch), so that the
// running program's own saves are never touched. Returns how many were removed.
int remove_stale_temp_files(const std::string& dir, const std::vector<std::string>& names,
                            long long older_than);

// Writes a new version of a file safely: a temporary file in the same folder, flushed to
// disk, then renamed over the target. Until commit() succeeds the target stays untouched;
// a failed or abandoned write removes the temporary file. A target that is a symbolic link
// keeps its link: the file it points to is the one replaced.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool open(const std::string& path);
  // False on a short or failed write; later writes then fail too and commit() refuses.
  bool write(const void* data, size_t n);
  // Flushes and renames over the target. With a backup path, the previous target (if any)
  // becomes the backup first, without a moment when the target is missing.
  bool commit(const std::string& backup_path = "");
  void abort();
  bool failed() const { return failed_; }
  // The error number of the first failure (ENOSPC for a full disk), 0 when none is known.
  int error() const { return error_; }
  const std::string& target() const { return target_; }

 private:
  FILE* file_ = nullptr;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
  int error_ = 0;

  void fail(int error_number);
};

// Test seam: makes the next AtomicFile writes fail after `bytes` more bytes as a full disk does
// (error ENOSPC); a negative value removes the fault.
void set_write_fault_after(long long bytes);

}  // namespace platform
