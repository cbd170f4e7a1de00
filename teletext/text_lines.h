// Reading the teletext text files: bounded lines, comma-separated fields, decimal fields.
//
// "SHARES.SEQ" and the page position files are edited by hand, so lines may be long, lack a
// final line feed or hold text where a number belongs; every reader here stays in its buffer.
#pragma once

#include <cstddef>
#include <cstdio>

constexpr int kTextLineSize = 100;  // a line of at most 99 characters and its terminator

// Reads one line byte by byte into buf (size bytes), up to and including its line feed, then a
// terminator. A zero byte also ends the line. A line that does not fit is cut after size - 1
// characters with "Could not find end of line character" and the rest of it, up to its line
// feed, is passed over. A last line without a line feed is returned like any other.
// Result 1 for a line, 0 at end of file (buf is then empty).
int gettline(FILE* f, char* buf, size_t size = kTextLineSize);

// Copies field n (1-based) of a comma-separated line into out (size bytes, cut to fit). A field
// runs to the next comma or the end of the text; the last keeps the line's CR and LF. A field
// that does not exist yields an empty text.
void StrInLine(const char* line, char* out, int n, size_t size = kTextLineSize);

// Reads a decimal integer as "%d" does (leading blanks, a sign, digits; what follows is not
// looked at). False, value untouched, when there is no digit or the number is beyond 16 bits.
bool int_field(const char* text, int* value);

// True for a line the teletext files ignore: empty, or beginning with a space, CR, LF or '!'.
bool is_comment_line(const char* line);
