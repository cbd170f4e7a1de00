// The recording file of a channel, "telech%d.dem": page images of 1000 bytes back to back.
//
// Each image is the 25 rows of 40 bytes of a captured page exactly as the adapter library
// delivered it, with no header or separator, appended in the order captured; the file grows
// until the user deletes it. An append that cannot be written whole is cut back off, so a full
// disk never leaves part of an image that would shift every later one. The file comes from
// outside the program as much as from it (the user keeps, copies and deletes it): readers take
// whatever length it has and use only its whole images.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int kImageSize = 1000;

// "telech%d.dem" with the channel number.
std::string recording_name(int channel);

// Appends one image, creating the file when it does not exist. On failure the file is left as
// long as it was and why holds the cause ("disk full", ...). True when the image was written.
bool append_image(const std::string& path, const uint8_t image[kImageSize], std::string* why);

// An open recording, read image by image.
class RecordingReader {
 public:
  RecordingReader() = default;
  ~RecordingReader();
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;

  // False when the file cannot be opened.
  bool open(const std::string& path);
  // The file's length in bytes; -1 when it cannot be told.
  long length();
  // Whole images in the file; 0 when the length cannot be told.
  long images();
  // Moves to byte position pos; false when it cannot be reached.
  bool seek(long pos);
  // Reads the next image; false when fewer than 1000 bytes remain.
  bool read(uint8_t image[kImageSize]);
  // seek, then read.
  bool read_at(long pos, uint8_t image[kImageSize]);

 private:
  std::FILE* file_ = nullptr;
};
