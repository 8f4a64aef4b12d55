#include <windows.h>

#include <string>

#include "os/dynamic_library.h"
#include "os/win32/wide_text.h"

namespace os {

void* LoadDynamicLibrary(std::string_view windows_name) {
  if (windows_name.empty()) return nullptr;
  // A relative name is made full against the current folder first: given as it is, the
  // loader would search its own list of folders and could pick up another library of the
  // same name. The altered search path lets the library's own dependencies come from its
  // folder.
  std::wstring name = GbkToWide(windows_name);
  wchar_t full[MAX_PATH * 4];
  DWORD length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(std::size(full)), full,
                                    nullptr);
  if (length == 0 || length >= std::size(full)) return nullptr;
  // The loader appends ".dll" to a name without a suffix itself.
  return reinterpret_cast<void*>(::LoadLibraryExW(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* FindSymbol(void* library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeDynamicLibrary(void* library) {
  if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

std::string ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return WideToGbk(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string ModuleFileOf(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
    return "";
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return WideToGbk(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace os
