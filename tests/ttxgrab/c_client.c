/* A C client of the adapter library: opens an instance, asks for a page, prints it. */
/*
 * Usage: ttxgrab_c_client [channel [page [seconds]]] (defaults 1, 100, 60). The adapter is the
 * one "TTXSETUP.INF" in the working directory names. Prints the page's 25 rows with control
 * codes shown as spaces, then its check words. Exit 0 when the page came, 1 on time-out,
 * 2 when no instance could be opened.
 */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "ttxgrab/ttxgrab.h"

static double seconds_now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  int channel = argc > 1 ? atoi(argv[1]) : 1;
  int page = argc > 2 ? atoi(argv[2]) : 100;
  double limit = argc > 3 ? atof(argv[3]) : 60.0;
  uint8_t text[1000];
  int16_t links[4];
  TtxHandle h = OPENTTXGRABBER();
  if (h == 0) {
    fprintf(stderr, "ttxgrab_c_client: no adapter\n");
    return 2;
  }
  SETPAGENO(h, channel, page, -1, 10);
  double start = seconds_now();
  int ready = 0;
  while (!(ready = PAGEREADY(h)) && seconds_now() - start < limit) {
    struct timespec pause = {0, 10 * 1000 * 1000}; /* the client polls every 10 ms */
    nanosleep(&pause, NULL);
  }
  if (!ready) {
    fprintf(stderr, "ttxgrab_c_client: page %d of channel %d did not come\n", page, channel);
    CLOSETTXGRABBER(h);
    STOPDLL();
    return 1;
  }
  uint16_t check = READPAGE(h, text);
  READFASTLINKS(h, links);
  for (int r = 0; r < 25; ++r) {
    char line[41];
    for (int c = 0; c < 40; ++c) {
      uint8_t b = text[r * 40 + c] & 0x7F;
      line[c] = b < 0x20 || b == 0x7F ? ' ' : (char)b;
    }
    line[40] = '\0';
    printf("%2d |%s|\n", r, line);
  }
  printf("page %d sub-code %d check word %04X transmitted %04X links %d %d %d %d\n", page, READSUBCODE(h),
         (unsigned)check, (unsigned)READTXCRC(h), links[0], links[1], links[2], links[3]);
  CLOSETTXGRABBER(h);
  STOPDLL();
  return 0;
}
