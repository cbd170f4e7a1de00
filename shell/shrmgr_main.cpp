// shrmgr: the program (placeholder until the shell lands).
#include <cstdio>
int main() {
  std::fprintf(stderr, "shrmgr: not built yet\n");
  return 1;
}
