// Working folders that fail as a user's do: a read-only folder and a full disk.
//
// As root (CI), a small tmpfs is mounted on the folder: it fills up for real and can be made
// read-only, which root itself cannot write past. Otherwise a read-only folder is its mode 0555
// and a full disk cannot be had (the test is then skipped with a message).
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

class FolderFaults {
 public:
  ~FolderFaults() { release(); }

  static bool can_mount() { return geteuid() == 0; }

  // Mounts a tmpfs of `bytes` on the (empty) folder; false when that is not possible here.
  bool mount_small_disk(const std::string& folder, long long bytes) {
    if (!can_mount()) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounted_ = folder;
    return true;
  }
  // Shrinks the mounted disk to what its files use now plus `spare` bytes.
  bool leave_free(long long spare) {
    struct statvfs st {};
    if (mounted_.empty() || statvfs(mounted_.c_str(), &st) != 0) return false;
    const long long used =
        static_cast<long long>(st.f_blocks - st.f_bfree) * static_cast<long long>(st.f_frsize);
    const std::string options = "size=" + std::to_string(used + spare);
    return ::mount("tmpfs", mounted_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
  }
  // Makes the folder read-only for the program: a read-only remount when mounted, else mode 0555.
  bool make_read_only(const std::string& folder) {
    if (mounted_ == folder)
      return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (geteuid() == 0) return false;  // root writes past a folder's mode
    chmod_ = folder;
    return chmod(folder.c_str(), 0555) == 0;
  }
  // Unmounts (the files on the small disk go with it) or restores the mode.
  void release() {
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    mounted_.clear();
    if (!chmod_.empty()) chmod(chmod_.c_str(), 0755);
    chmod_.clear();
  }

 private:
  std::string mounted_;
  std::string chmod_;
};
