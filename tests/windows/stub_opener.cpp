// The browser of the end-to-end tests: registered in the test's Wine prefix
// as the program that opens http addresses, it appends the address it is
// given to opened.txt beside itself and ends, opening nothing. A window
// program, so that Wine gives it no console.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const int argc = __argc;
  char** const argv = __argv;
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return 2;
  std::string path(self, n);
  path.erase(path.find_last_of('\\') + 1);
  path += "opened.txt";
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return 3;
  for (int i = 1; i < argc; ++i) std::fprintf(f, i + 1 < argc ? "%s " : "%s", argv[i]);
  std::fputc('\n', f);
  return std::fclose(f) == 0 ? 0 : 4;
}
