// The system libraries the program needs only now and then (the shell's:
// shell32, shlwapi; accessibility's: oleacc) loaded the first time one of
// their functions is asked for: what it buys is a start-up that loads and
// initialises none of them. Each caller keeps the function it gets.
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

namespace frame::win32 {

// A function of a system DLL the program needs only now and then (the
// shell's, accessibility's), loaded the first time it is asked for rather
// than with the program: null when the system lacks it.
template <typename Function>
Function* SystemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module != nullptr ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                           : nullptr;
}

}  // namespace frame::win32
