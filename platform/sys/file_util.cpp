// Case-insensitive file lookup, the program's folder, and files replaced atomically.
#include "platform/sys/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Bytes the next AtomicFile writes may still put down before failing; -1 = no fault.
std::atomic<long long> g_write_fault_after{-1};

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool is_dir(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` named `name` ignoring case: the exact name when it exists, else the
// first (in byte order, so the choice is repeatable) of the entries that match. Directories
// are wanted for folder parts, anything else for the file itself.
std::string match_entry(const std::string& dir, const std::string& name, bool want_dir) {
  std::string exact = join(dir, name);
  if (exists(exact) && is_dir(exact) == want_dir) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::vector<std::string> hits;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (is_dir(join(dir, e->d_name)) == want_dir) hits.emplace_back(e->d_name);
  }
  closedir(d);
  if (hits.empty()) return {};
  return *std::min_element(hits.begin(), hits.end());
}

// Splits at the last '/': folder part (may be empty, or "/" for the root) and file name.
void split(const std::string& path, std::string* folder, std::string* base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder->clear();
    *base = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *base = path.substr(slash + 1);
  }
}

// The folder part of `name` (relative to `dir` unless absolute) with each component
// matched ignoring case; empty result and false when some component is missing.
bool resolve_folder(const std::string& folder, const std::string& dir, std::string* out) {
  std::string cur = folder.empty() || folder[0] != '/' ? dir : "/";
  size_t pos = folder.empty() || folder[0] != '/' ? 0 : 1;
  while (pos <= folder.size() && !folder.empty()) {
    size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    std::string part = folder.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = join(cur, part);
      continue;
    }
    std::string hit = match_entry(cur, part, true);
    if (hit.empty()) return false;
    cur = join(cur, hit);
  }
  *out = cur;
  return true;
}

void fsync_dir(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

std::string folder_of(const std::string& path) {
  std::string folder, base;
  split(path, &folder, &base);
  return folder.empty() ? "." : folder;
}

// A fresh empty temporary file beside `path`; its name in *temp. -1 on failure.
int make_temp_beside(const std::string& path, std::string* temp) {
  std::string folder, base;
  split(path, &folder, &base);
  std::string pattern = join(folder, "." + base + ".tmpXXXXXX");
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  *temp = buf.data();
  return fd;
}

// The process's file-creation mask, read without changing it (umask() can only read it by
// setting it, which would race with files created meanwhile by other threads).
mode_t process_umask() {
  if (FILE* f = fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && fgets(line, sizeof line, f)) found = sscanf(line, "Umask: %o", &mask) == 1;
    fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// The mode a new version of `target` gets: the old file's permission bits, or those of a
// normally created file (0666 less the umask) when there is none.
mode_t mode_for(const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0666 & ~process_umask();
}

bool copy_into(const std::string& from, int out_fd) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t r = ::read(in, buf, sizeof buf);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < r;) {
      ssize_t w = ::write(out_fd, buf + done, static_cast<size_t>(r - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  return ok && fsync(out_fd) == 0;
}

// The file a save of `path` replaces: `path` itself, or the file a symbolic link there points
// to (followed to the end; a link to nowhere gives the path it names).
std::string save_target(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) != nullptr) return real;
  std::vector<char> link(PATH_MAX);
  const ssize_t n = readlink(path.c_str(), link.data(), link.size() - 1);
  if (n <= 0) return path;
  const std::string to(link.data(), static_cast<size_t>(n));
  return to[0] == '/' ? to : join(folder_of(path), to);
}

bool ends_in_temp_suffix(const std::string& entry, size_t name_end) {
  static const char kTmp[] = ".tmp";
  if (entry.size() != name_end + 4 + 6 || entry.compare(name_end, 4, kTmp) != 0) return false;
  for (size_t i = name_end + 4; i < entry.size(); ++i)
    if (!isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

}  // namespace

bool keep_copy(const std::string& target, const std::string& backup) {
  std::string temp;
  int fd = make_temp_beside(backup, &temp);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  bool ok = ::link(target.c_str(), temp.c_str()) == 0;
  if (!ok) {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_for(target));
    ok = fd >= 0 && copy_into(target, fd);
    if (fd >= 0) ::close(fd);
  }
  if (ok && ::rename(temp.c_str(), backup.c_str()) == 0) {
    fsync_dir(folder_of(backup));
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

std::string describe_error(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return "disk full";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only file system";
    case 0:
      return "unknown error";
    default:
      return std::strerror(error_number);
  }
}

int remove_stale_temp_files(const std::string& dir, const std::vector<std::string>& names,
                            long long older_than) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  std::vector<std::string> stale;
  while (dirent* e = readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.size() < 2 || entry[0] != '.') continue;
    for (const std::string& name : names) {
      if (entry.size() <= name.size() + 1 || strncasecmp(entry.c_str() + 1, name.c_str(), name.size()) != 0)
        continue;
      if (!ends_in_temp_suffix(entry, name.size() + 1)) continue;
      struct stat st {};
      const std::string path = join(dir, entry);
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < older_than)
        stale.push_back(path);
      break;
    }
  }
  closedir(d);
  int removed = 0;
  for (const std::string& path : stale) removed += ::unlink(path.c_str()) == 0;
  return removed;
}

std::string find_file(const std::string& name, const std::string& dir) {
  if (name.empty()) return {};
  std::string folder, base, real_folder;
  split(name, &folder, &base);
  if (base.empty() || !resolve_folder(folder, dir, &real_folder)) return {};
  std::string hit = match_entry(real_folder, base, false);
  return hit.empty() ? std::string() : join(real_folder, hit);
}

std::string program_dir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  buf[n] = '\0';
  return folder_of(buf);
}

std::string find_config_file(const std::string& name) {
  std::string hit = find_file(name, ".");
  if (!hit.empty() || (!name.empty() && name[0] == '/')) return hit;
  std::string own = program_dir();
  return own.empty() ? std::string() : find_file(name, own);
}

std::string resolve_path(const std::string& name, const std::string& dir) {
  std::string hit = find_file(name, dir);
  if (!hit.empty()) return hit;
  // A new file: keep its name as given, but place it in the folder that exists.
  std::string folder, base, real_folder;
  split(name, &folder, &base);
  if (resolve_folder(folder, dir, &real_folder)) return join(real_folder, base);
  return !name.empty() && name[0] == '/' ? name : join(dir, name);
}

FILE* open_file(const std::string& name, const char* mode) {
  return fopen(resolve_path(name).c_str(), mode);
}

bool file_exists(const std::string& name) {
  return !find_file(name).empty();
}

bool remove_file(const std::string& name) {
  std::string path = find_file(name);
  return !path.empty() && ::remove(path.c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
  std::string src = find_file(from);
  return !src.empty() && ::rename(src.c_str(), resolve_path(to).c_str()) == 0;
}

void set_write_fault_after(long long bytes) {
  g_write_fault_after.store(bytes < 0 ? -1 : bytes);
}

AtomicFile::~AtomicFile() {
  abort();
}

void AtomicFile::fail(int error_number) {
  if (!failed_ && error_ == 0) error_ = error_number;
  failed_ = true;
}

bool AtomicFile::open(const std::string& path) {
  abort();
  failed_ = false;
  error_ = 0;
  target_ = save_target(resolve_path(path));
  int fd = make_temp_beside(target_, &temp_);
  if (fd < 0) {
    temp_.clear();
    fail(errno);
    return false;
  }
  fchmod(fd, mode_for(target_));
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int e = errno;
    ::close(fd);
    abort();
    fail(e);
    return false;
  }
  return true;
}

bool AtomicFile::write(const void* data, size_t n) {
  if (!file_ || failed_) {
    fail(EBADF);
    return false;
  }
  size_t allowed = n;
  long long left = g_write_fault_after.load();
  if (left >= 0) {
    allowed = static_cast<unsigned long long>(left) < n ? static_cast<size_t>(left) : n;
    g_write_fault_after.store(left - static_cast<long long>(allowed));
  }
  if (allowed > 0 && fwrite(data, 1, allowed, file_) != allowed) {
    fail(errno);
    return false;
  }
  if (allowed < n) fail(ENOSPC);
  return !failed_;
}

bool AtomicFile::commit(const std::string& backup_path) {
  if (!file_ || failed_) {
    abort();
    fail(EBADF);
    return false;
  }
  int e = 0;
  bool ok = fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  if (!ok) e = errno;
  if (fclose(file_) != 0 && ok) {
    ok = false;
    e = errno;
  }
  file_ = nullptr;
  if (ok && !backup_path.empty() && exists(target_) && !keep_copy(target_, resolve_path(backup_path))) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    abort();
    fail(e);
    return false;
  }
  temp_.clear();
  fsync_dir(folder_of(target_));
  return true;
}

void AtomicFile::abort() {
  if (file_) fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace platform
