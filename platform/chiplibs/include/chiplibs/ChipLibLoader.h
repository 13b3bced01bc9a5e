#pragma once
// Opens the vendor chip libraries that sit in the ChipData folder beside the
// program. Paths are UTF-8 and relative to the program folder; the library
// is loaded by its absolute path with every symbol resolved at once and kept
// local to it.
#include <string>

namespace chiplibs {

// The folder the relative paths hang below, with a trailing slash: the
// program folder, or the folder a test installed. Empty when unknown.
std::string BaseFolder();

// Tests point the loader at a folder of their own; an empty folder restores
// the program folder.
void SetBaseFolderForTest(const std::string& folder);

// Opens BaseFolder() + relativePath; null when the base folder is not an
// absolute path or the library is missing or cannot be loaded.
void* OpenLibrary(const std::string& relativePath);

// Address of a named entry, or null.
void* FindEntry(void* handle, const char* name);

// Releases a handle from OpenLibrary (null is ignored).
void CloseLibrary(void* handle);

} // namespace chiplibs
