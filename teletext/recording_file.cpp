// Appending page images to a channel's recording and reading them back.
#include "teletext/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sys/file_util.h"

// Appends fixed-size page images to a per-channel file and reads them back by byte position.
// append_image opens and closes the file within one call, while RecordingReader keeps one stream
// until its destruction or the next open. seek, read and length share that stream's position:
// reads in a row walk through the images, but length, and so images, leaves it at the end, and a
// seek must come before the next read.
std::string recording_name(int channel) {
  char name[32];
  std::snprintf(name, sizeof name, "telech%d.dem", channel);
  return name;
}

bool append_image(const std::string& path, const uint8_t image[kImageSize], std::string* why) {
  const std::string real = platform::resolve_path(path);
  const int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (why) *why = platform::describe_error(errno);
    return false;
  }
  // The old end serves twice: the writes start there, and ftruncate goes back to it when they
  // fail.
  const off_t old_length = ::lseek(fd, 0, SEEK_END);
  int error = old_length < 0 ? errno : 0;
  size_t done = 0;
  while (error == 0 && done < static_cast<size_t>(kImageSize)) {
    const ssize_t n = ::write(fd, image + done, static_cast<size_t>(kImageSize) - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write of 0 bytes sets no errno, so it is reported as a full disk; without an error here
      // the loop would never end.
      error = n < 0 ? errno : ENOSPC;
    }
  }
  if (error != 0 && old_length >= 0 && done > 0) {
    // Part of an image would shift every image after it: take it off again.
    if (::ftruncate(fd, old_length) != 0) {
      // The write's cause is the one to report.
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0 && why) *why = platform::describe_error(error);
  return error == 0;
}

RecordingReader::~RecordingReader() {
  if (file_) std::fclose(file_);
}

bool RecordingReader::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = platform::open_file(path, "rb");
  return file_ != nullptr;
}

long RecordingReader::length() {
  if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return -1;
  return std::ftell(file_);
}

long RecordingReader::images() {
  const long n = length();
  // Integer division drops a partial image at the end: 2500 bytes give 2.
  return n < 0 ? 0 : n / kImageSize;
}

bool RecordingReader::seek(long pos) {
  return file_ && pos >= 0 && std::fseek(file_, pos, SEEK_SET) == 0;
}

bool RecordingReader::read(uint8_t image[kImageSize]) {
  return file_ && std::fread(image, 1, kImageSize, file_) == static_cast<size_t>(kImageSize);
}

bool RecordingReader::read_at(long pos, uint8_t image[kImageSize]) {
  return seek(pos) && read(image);
}
