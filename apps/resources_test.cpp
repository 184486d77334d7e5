// The version resource and the application manifest of robust8.exe and robust6.exe, read back
// with the calls Explorer and the loader use. The test sits beside the programs and carries
// the same manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The folder of this test, which is the programs' folder, with its closing backslash.
std::wstring own_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(),
                                              static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring program_path(const char* program) {
  return own_folder() + std::wstring(program, program + std::strlen(program)) + L".exe";
}

std::string utf8(const wchar_t* text, std::size_t length) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr,
                        nullptr);
  return out;
}

// The version resource of a program, as GetFileVersionInfoW gives it.
class VersionInfo {
 public:
  explicit VersionInfo(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) data_.clear();
  }
  bool found() const { return !data_.empty(); }

  // A value of the U.S. English, UTF-16 string table; "(none)" when there is none.
  std::string text(const wchar_t* name) const {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data_.data(), key.c_str(), &value, &length) || length == 0)
      return "(none)";
    const auto* chars = static_cast<const wchar_t*>(value);
    std::size_t count = length;
    while (count > 0 && chars[count - 1] == L'\0') --count;
    return utf8(chars, count);
  }

  // "1.0.0.0" from the fixed part: the file and the product version must agree.
  std::string fixed_version() const {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data_.data(), L"\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
      return "(none)";
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    if (info->dwFileVersionMS != info->dwProductVersionMS ||
        info->dwFileVersionLS != info->dwProductVersionLS)
      return "(file and product versions differ)";
    if (info->dwFileType != VFT_APP) return "(not an application)";
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionLS));
  }

 private:
  std::vector<char> data_;
};

// The manifest resource (CREATEPROCESS_MANIFEST_RESOURCE_ID) of the module at `path`, or of
// this test when `path` is empty.
std::string manifest_of(const std::wstring& path) {
  HMODULE module = path.empty()
                       ? ::GetModuleHandleW(nullptr)
                       : ::LoadLibraryExW(path.c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return "(cannot load)";
  std::string text = "(none)";
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (bytes) text.assign(static_cast<const char*>(bytes), ::SizeofResource(module, found));
  }
  if (!path.empty()) ::FreeLibrary(module);
  return text;
}

struct Program {
  const char* name;
  const char* description;
};
const Program kPrograms[] = {
    {"robust8", "robust8: Taguchi robust-design analysis on the L18 array, up to 8 factors"},
    {"robust6", "robust6: Taguchi robust-design analysis on the L18 array, 6 factors"},
};

TEST(Resources, EachProgramNamesItsProductVersionAndCopyright) {
  for (const Program& program : kPrograms) {
    const VersionInfo info(program_path(program.name));
    ASSERT_TRUE(info.found()) << program.name;
    EXPECT_EQ(info.text(L"ProductName"), "robust8 / robust6") << program.name;
    EXPECT_EQ(info.text(L"ProductVersion"), ROBUST_VERSION) << program.name;
    EXPECT_EQ(info.text(L"FileVersion"), ROBUST_VERSION) << program.name;
    EXPECT_EQ(info.fixed_version(), ROBUST_VERSION4) << program.name;
    EXPECT_EQ(info.text(L"FileDescription"), program.description);
    EXPECT_EQ(info.text(L"CompanyName"), "the robust8 / robust6 project authors");
    EXPECT_EQ(info.text(L"LegalCopyright"),
              std::string("Copyright (c) ") + ROBUST_COPYRIGHT + " (MIT licence)");
    EXPECT_EQ(info.text(L"InternalName"), program.name);
    EXPECT_EQ(info.text(L"OriginalFilename"), std::string(program.name) + ".exe");
  }
}

// The settings a user's Windows acts on, each as its documentation spells it.
TEST(Resources, TheManifestAsksForUtf8LongPathsTheCurrentSystemsAndNoElevation) {
  const char* const settings[] = {
      "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"
      "</activeCodePage>",
      "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
      "</longPathAware>",
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // Windows 7
  };
  const std::string own = manifest_of(L"");
  for (const Program& program : kPrograms) {
    const std::string manifest = manifest_of(program_path(program.name));
    for (const char* setting : settings)
      EXPECT_NE(manifest.find(setting), std::string::npos) << program.name << ": " << setting;
    EXPECT_EQ(manifest, own) << program.name << " and this test carry different manifests";
  }
}

// The loader acts on the manifest (Windows 10 1903 and later, and Wine): a program that
// carries it runs with UTF-8 as its code page.
TEST(Resources, TheManifestMakesUtf8TheActiveCodePage) { EXPECT_EQ(::GetACP(), 65001u); }

}  // namespace
