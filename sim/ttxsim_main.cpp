// ttxsim: the teletext adapter simulator (placeholder until the simulator lands).
#include <cstdio>
int main() {
  std::fprintf(stderr, "ttxsim: not built yet\n");
  return 1;
}
