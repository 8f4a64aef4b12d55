// Marks the one C entry point a library shows its loader. Everything else stays inside: on
// ELF through hidden visibility, on Windows because a DLL that exports anything explicitly
// exports nothing else.
#pragma once

#ifdef _WIN32
#define PRAVEX_EXPORT __declspec(dllexport)
#else
#define PRAVEX_EXPORT __attribute__((visibility("default")))
#endif
