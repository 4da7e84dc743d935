// The resources of vantrel.exe, vantrel-harvest.exe and the installer as Windows reads them: the
// manifest the loader applies, the icon group Explorer shows and the version block of the file's
// Properties.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

std::wstring Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  out.pop_back();
  return out;
}

std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();
  return out;
}

// Resource types by number (windows.h spells them as narrow strings without UNICODE).
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);        // RT_ICON
const LPCWSTR kIconGroupType = MAKEINTRESOURCEW(14);  // RT_GROUP_ICON
const LPCWSTR kManifestType = MAKEINTRESOURCEW(24);   // RT_MANIFEST

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// A program's file opened for its resources only (nothing of it runs).
class ResourceFile {
 public:
  explicit ResourceFile(const char* path)
      : module_(LoadLibraryExW(Wide(path).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceFile() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  bool opened() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }

  // The bytes of resource `name` of `type`; empty when there is none.
  std::string Bytes(LPCWSTR type, LPCWSTR name) const {
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return std::string(static_cast<const char*>(data), SizeofResource(module_, found));
  }

 private:
  HMODULE module_;
};

// The first icon group's name (the one Explorer shows), as a number; 0 when there is none.
WORD FirstIconGroup(HMODULE module) {
  WORD first = 0;
  EnumResourceNamesW(
      module, kIconGroupType,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        if (!IS_INTRESOURCE(name)) return TRUE;
        *reinterpret_cast<WORD*>(found) = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&first));
  return first;
}

#pragma pack(push, 2)
struct GroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct GroupEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// Checks the icon group `group`: images of 16, 24, 32, 48 and 256 pixels, each image there in
// full, the 256-pixel one as PNG.
void ExpectIconGroup(const ResourceFile& file, WORD group) {
  const std::string bytes = file.Bytes(kIconGroupType, MAKEINTRESOURCEW(group));
  ASSERT_GE(bytes.size(), sizeof(GroupHeader));
  GroupHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.type, 1u);
  ASSERT_EQ(bytes.size(), sizeof header + header.count * sizeof(GroupEntry));
  std::set<int> sizes;
  for (WORD i = 0; i < header.count; ++i) {
    GroupEntry entry;
    std::memcpy(&entry, bytes.data() + sizeof header + i * sizeof entry, sizeof entry);
    const int size = entry.width == 0 ? 256 : entry.width;
    SCOPED_TRACE(size);
    EXPECT_EQ(entry.width, entry.height);
    EXPECT_EQ(entry.bitCount, 32u);
    sizes.insert(size);
    const std::string image = file.Bytes(kIconType, MAKEINTRESOURCEW(entry.id));
    EXPECT_EQ(image.size(), entry.bytes);
    if (size == 256) {
      EXPECT_EQ(image.substr(0, 4), "\x89PNG");
    }
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

// The version block of the file at `path`, read as Explorer's Properties read it.
class VersionBlock {
 public:
  explicit VersionBlock(const char* path) {
    const std::wstring wide = Wide(path);
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), nullptr);
    data_.resize(size);
    if (size == 0 || !GetFileVersionInfoW(wide.c_str(), 0, size, data_.data())) data_.clear();
  }
  bool found() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() const {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data_.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
      return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }

  // String `name` of the block's first language; "<none>" when there is no such string.
  std::string String(const wchar_t* name) const {
    struct Translation {
      WORD language;
      WORD codePage;
    };
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < sizeof(Translation))
      return "<none>";
    const Translation first = *static_cast<const Translation*>(value);
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", first.language, first.codePage, name);
    if (!VerQueryValueW(data_.data(), path, &value, &length) || length == 0) return "<none>";
    return Narrow(static_cast<const wchar_t*>(value));
  }

 private:
  std::vector<char> data_;
};

void ExpectVersion(const char* path, const char* fileName) {
  const VersionBlock block(path);
  ASSERT_TRUE(block.found()) << "no version block";
  const VS_FIXEDFILEINFO* fixed = block.Fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const WORD numbers[] = {VANTREL_VERSION_NUMBERS};
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(numbers[1], numbers[0])));
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(numbers[3], numbers[2])));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(block.String(L"ProductName"), "Vantrel");
  EXPECT_EQ(block.String(L"ProductVersion"), VANTREL_VERSION);
  EXPECT_EQ(block.String(L"FileVersion"), VANTREL_VERSION);
  EXPECT_EQ(block.String(L"OriginalFilename"), fileName);
  EXPECT_NE(block.String(L"FileDescription"), "<none>");
  EXPECT_TRUE(Contains(block.String(L"LegalCopyright"), "Vantrel developers"))
      << block.String(L"LegalCopyright");
}

// The manifest the loader reads when it starts a program (CREATEPROCESS_MANIFEST_RESOURCE_ID).
const LPCWSTR kManifestResource = MAKEINTRESOURCEW(1);

const char* const kSupportedSystems[] = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
};

struct Program {
  const char* path;
  const char* fileName;
  bool window;  // the window also asks for Common Controls 6 and per-monitor DPI
};
const Program kPrograms[] = {
    {VANTREL_WINDOW_PROGRAM, "vantrel.exe", true},
    {VANTREL_HARVEST_PROGRAM, "vantrel-harvest.exe", false},
};

TEST(WindowsResourcesTest, EachProgramCarriesItsManifest) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.fileName);
    const ResourceFile file(program.path);
    ASSERT_TRUE(file.opened()) << GetLastError();
    const std::string manifest = file.Bytes(kManifestType, kManifestResource);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_TRUE(Contains(manifest, "<requestedExecutionLevel level=\"asInvoker\""));
    for (const char* system : kSupportedSystems) {
      EXPECT_TRUE(Contains(manifest, std::string("<supportedOS Id=\"") + system + "\"/>"))
          << system;
    }
    const bool commonControls =
        Contains(manifest, "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"");
    const bool perMonitorV2 = Contains(manifest, ">PerMonitorV2, PerMonitor</dpiAwareness>");
    const bool dpiAwareFallback = Contains(manifest, ">true/pm</dpiAware>");
    EXPECT_EQ(commonControls, program.window);
    EXPECT_EQ(perMonitorV2, program.window);
    EXPECT_EQ(dpiAwareFallback, program.window);

    // The loader's own reading of it: an activation context is made from a well-formed manifest
    // whose dependencies exist.
    const std::wstring path = Wide(program.path);
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = kManifestResource;
    HANDLE made = CreateActCtxW(&context);
    EXPECT_NE(made, INVALID_HANDLE_VALUE) << GetLastError();
    if (made != INVALID_HANDLE_VALUE) ReleaseActCtx(made);
  }
}

TEST(WindowsResourcesTest, EachProgramCarriesTheIconGroupAndItsVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.fileName);
    const ResourceFile file(program.path);
    ASSERT_TRUE(file.opened()) << GetLastError();
    // Number 1 is the group the window class loads.
    EXPECT_EQ(FirstIconGroup(file.module()), 1u);
    ExpectIconGroup(file, 1);
    ExpectVersion(program.path, program.fileName);
  }
}

TEST(WindowsResourcesTest, TheInstallerCarriesTheIconAndItsVersion) {
  const ResourceFile file(VANTREL_SETUP_PROGRAM);
  ASSERT_TRUE(file.opened()) << GetLastError();
  const WORD group = FirstIconGroup(file.module());
  ASSERT_NE(group, 0u) << "no icon group";
  ExpectIconGroup(file, group);
  ExpectVersion(VANTREL_SETUP_PROGRAM, "vantrel-" VANTREL_VERSION "-win64-setup.exe");
}

}  // namespace
}  // namespace vantrel
