#include <cstdio>

int main() {
  std::puts("usage: rvx51-cli show [--raw] FILE");
  return 0;
}
