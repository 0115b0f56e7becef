// Opening an address: web addresses only, the shell first, and for a
// hyperlink box the registered browser when the shell refuses.
#include "app/shell.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/platform.h"

namespace frame::shell {
namespace {

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` begins with `prefix`, in either case.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((Letter(c) ? static_cast<char>(c | 0x20) : c) != prefix[i]) return false;
  }
  return true;
}

// The length of the host name at the start of `text` (letters, digits,
// dots and hyphens, beginning with a letter or a digit), 0 for none.
std::size_t HostLength(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && (Letter(text[n]) || Digit(text[n]) || text[n] == '.' || text[n] == '-')) ++n;
  return n > 0 && (Letter(text[0]) || Digit(text[0])) ? n : 0;
}

// A host name, a port if any, and then nothing or a path, query or
// fragment.
bool HostAndRest(std::string_view text) {
  std::size_t at = HostLength(text);
  if (at == 0) return false;
  if (at < text.size() && text[at] == ':') {
    const std::size_t port = ++at;
    while (at < text.size() && Digit(text[at])) ++at;
    if (at == port) return false;
  }
  return at == text.size() || text[at] == '/' || text[at] == '?' || text[at] == '#';
}

}  // namespace

std::optional<std::string> WebAddress(std::string_view address) {
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f' || c == '\\') return std::nullopt;
  for (std::string_view scheme : {"http://", "https://"})
    if (BeginsWith(address, scheme))
      return HostAndRest(address.substr(scheme.size())) ? std::optional<std::string>(address) : std::nullopt;
  if (BeginsWith(address, "mailto:")) return address.size() > 7 ? std::optional<std::string>(address) : std::nullopt;
  if (address.find("://") != std::string_view::npos || !HostAndRest(address)) return std::nullopt;
  return "http://" + std::string(address);
}

void OpenAddress(std::string_view address, Done done, Way way) {
  Platform* platform = CurrentPlatform();
  const std::optional<std::string> full = WebAddress(address);
  if (!full && !address.empty()) {
    std::fprintf(stderr, "dorvessa: not opening \"%.*s\": only http, https and mailto addresses are opened\n",
                 static_cast<int>(address.size()), address.data());
    std::fflush(stderr);
  }
  if (!full || platform == nullptr) {
    if (done) done(false);
    return;
  }
  if (way == Way::Shell) {
    platform->OpenWithShell(*full, Show::Normal, std::move(done));
    return;
  }
  platform->OpenWithShell(*full, Show::Plain, [full = *full, done = std::move(done)](bool succeeded) mutable {
    Platform* now = CurrentPlatform();
    if (succeeded || now == nullptr) {
      if (done) done(succeeded);
      return;
    }
    now->OpenWithBrowser(full, std::move(done));
  });
}

}  // namespace frame::shell
