// The resources of the Windows program, read back the way the program and the
// system read them: the pictures and texts byte for byte by their paths, the
// icon in every size, the version information and the manifest.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/win32/resource_ids.h"
#include "app/win32/resources.h"
#include "engine_support.h"

namespace {

// Reads the whole file in binary mode; a file that will not open records a non-fatal failure
// naming the path, and the test goes on.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring Wide(const std::string& utf8) {
  // UTF-8 never needs more UTF-16 units than it has bytes, so the byte count is room enough; the
  // string is then cut to the count the call returns, which is 0 when the conversion fails.
  std::wstring out(utf8.size(), L'\0');
  out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                          out.data(), static_cast<int>(out.size()))));
  return out;
}

std::string Narrow(const std::wstring& wide) {
  // Each UTF-16 unit gives at most three UTF-8 bytes (a surrogate pair gives four for two units),
  // so three bytes per unit always fits.
  std::string out(wide.size() * 3, '\0');
  out.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                          out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

// ---- Pictures and texts ----

// Every file the Qt build compiles in (resources.qrc) but the icons, which are
// the icon resource here: the same bytes under the same path.
TEST(BuiltInResource, GivesEveryFileOfTheQtBuildByteForByte) {
  const std::string qrc = FileBytes(RESOURCES_QRC);
  const std::regex file(R"re(<file(?: alias="([^"]+)")?>([^<]+)</file>)re");
  int checked = 0;
  for (std::sregex_iterator it(qrc.begin(), qrc.end(), file), end; it != end; ++it) {
    const std::string source = (*it)[2];
    // The program asks for a file by its alias when it has one, otherwise by its source path.
    const std::string path = (*it)[1].matched ? std::string((*it)[1]) : source;
    // rfind at position 0 is a starts-with test.
    if (path.rfind("icons/", 0) == 0) continue;
    // A resource that is not built in gets a placeholder, so the comparison fails and the message
    // still has a size to print.
    const std::string bytes = frame::win32::BuiltInResource(":/" + path).value_or("(missing)");
    EXPECT_TRUE(bytes == FileBytes(std::string(RESOURCES_DIR) + "/" + source))
        << path << ": " << bytes.size() << " bytes differ from " << source;
    ++checked;
  }
  // Only the non-icon entries that were compared are counted.
  EXPECT_EQ(checked, 4) << "the pictures and the two texts";
}

TEST(BuiltInResource, APathThatIsNotBuiltInGivesNothing) {
  EXPECT_FALSE(frame::win32::BuiltInResource(":/texts/missing.txt").has_value());
  EXPECT_FALSE(frame::win32::BuiltInResource("").has_value());
}

// ---- The icon ----

#pragma pack(push, 2)
struct IconGroupEntry {
  // One entry of the group-icon resource as it is stored. Packing to 2 keeps id directly after
  // bytes with no padding, so each entry takes 14 bytes.
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct IconGroup {
  WORD reserved, type, count;
  // Declared with one element; the real count entries follow the 6-byte header in the resource
  // data.
  IconGroupEntry entries[1];
};
#pragma pack(pop)

// The icon has an image of each size Windows asks for at 100 % to 200 %, and
// asked for a size, the system takes that image and decodes it to that size.
TEST(Icon, HasEverySizeAndEachDecodes) {
  HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_DORVESSA), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  auto* dir = static_cast<IconGroup*>(LockResource(LoadResource(nullptr, group)));
  ASSERT_NE(dir, nullptr);
  std::vector<int> sizes;
  for (int i = 0; i < dir->count; ++i) {
    const IconGroupEntry& e = dir->entries[i];
    // A BYTE cannot hold 256, so a width of 0 stands for 256.
    sizes.push_back(e.width == 0 ? 256 : e.width);
    EXPECT_EQ(e.width, e.height);
    EXPECT_EQ(e.bitCount, 32) << "size " << sizes.back();
  }
  // The sizes are compared in the order the directory lists them.
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

  for (const int size : sizes) {
    // The system picks the image it would use for this size; the checks below expect that image to
    // be exactly this size.
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(dir), TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_NE(image, nullptr) << size;
    // 0x00030000 is the icon format version that CreateIconFromResourceEx requires.
    HICON icon = CreateIconFromResourceEx(static_cast<PBYTE>(LockResource(LoadResource(nullptr, image))),
                                          SizeofResource(nullptr, image), TRUE, 0x00030000, size, size,
                                          LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info)) << size;
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, size);
    EXPECT_EQ(bm.bmHeight, size);
    // GetIconInfo creates both bitmaps, and the caller must delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  // LoadImage, as a window class takes it, gives the exact small and large sizes.
  for (const int size : {16, 32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_DORVESSA), IMAGE_ICON,
                                               size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

// ---- Version information ----

class VersionInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp reads this test program's own version resource; a failed ASSERT here stops the test
    // before its body runs.
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u) << "no version information";
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data_.data()));
  }
  std::wstring String(const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // 080404b0 is language 0x0804 with code page 0x04b0 (1200), the same pair that
    // NumbersAndLanguage expects in the Translation value.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    // A missing or empty string becomes a readable marker, so a failed EXPECT_EQ shows it instead
    // of an empty string.
    if (!VerQueryValueW(data_.data(), key.c_str(), &value, &length) || length == 0) return L"(none)";
    return static_cast<const wchar_t*>(value);
  }
  std::vector<char> data_;
};

TEST_F(VersionInfo, NumbersAndLanguage) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  char version[64];
  // The high and low words of the MS and LS fields give major.minor.build.revision; for example,
  // MS 0x00010002 and LS 0x00030004 print as 1.2.3.4.
  std::snprintf(version, sizeof version, "%lu.%lu.%lu.%lu", fixed->dwFileVersionMS >> 16,
                fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
  EXPECT_STREQ(version, DORVESSA_VERSION4);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                             &length));
  // Four bytes is exactly one language and code-page pair of two WORDs.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0804) << "Simplified Chinese";
  EXPECT_EQ(translation[1], 1200) << "UTF-16";
}

TEST_F(VersionInfo, ChineseTextsReadBack) {
  EXPECT_EQ(String(L"FileDescription"), L"情侣骰子");
  EXPECT_EQ(String(L"ProductName"), Wide(DORVESSA_PRODUCT));
  EXPECT_EQ(String(L"CompanyName"), L"Mibbet");
  EXPECT_EQ(String(L"OriginalFilename"), L"dorvessa.exe");
  EXPECT_EQ(String(L"FileVersion"), Wide(DORVESSA_VERSION4));
  EXPECT_EQ(String(L"LegalCopyright").substr(0, 2), L"© ");
}

// ---- Manifest ----

TEST(Manifest, IsTheProcessManifestWithItsSettings) {
  // Id 1 is the manifest the loader applies to a process, and type 24 is RT_MANIFEST.
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
  ASSERT_NE(found, nullptr) << "no manifest with the id the loader reads";
  const std::string text(static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
                         SizeofResource(nullptr, found));
  const char* settings[] = {
      R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
      R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
      ">true/pm</dpiAware>",
      ">PerMonitorV2</dpiAwareness>",
      R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
  };
  // A plain substring search, so each setting must appear exactly as written, quotes and spacing
  // included.
  for (const char* s : settings) EXPECT_NE(text.find(s), std::string::npos) << s;
}

// The manifest takes effect: the loader gives the program version 6 of the
// common controls (from the side-by-side store, not system32's version 5).
TEST(Manifest, GivesTheVersion6CommonControls) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_STANDARD_CLASSES};
  // This loads comctl32 into the process, so that GetModuleHandleW below finds it.
  ASSERT_TRUE(InitCommonControlsEx(&init));
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(comctl, path, MAX_PATH);
  std::wstring lower(path);
  // The path is lowercased so the match does not depend on the letter case of the side-by-side
  // folder.
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
      << "comctl32 from " << Narrow(path);
}

}  // namespace
