// The two-byte codes from glibc's table as the build wrote it down.
#include "app/web/cp936_pairs.h"
#include "cp936_table.h"  // generated at build time

namespace frame::cp936 {

const char16_t* Pairs() { return &kPairs[0][0]; }

}  // namespace frame::cp936
