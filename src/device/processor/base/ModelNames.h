#pragma once
// Model names shown to the operator for the type codes that processors and
// receiving cards report.
#include <cstdint>
#include <string>

// Name of a processor type code; "Unknown Type" for a code not in the table.
// On entry *length is the size of `out`; the name is copied cut to
// *length - 1 bytes and always terminated. On return *length holds the full
// name length (so a caller with a short buffer learns the size it needs).
// A null `length` does nothing; a null `out` only reports the length.
void GetProcessorModelName(uint32_t typeCode, char* out, int* length);

// Display name of a receiving card: base name by card type, the version
// " major.minor" and, for some card types, a hardware-revision label chosen by
// the version word. The two reserved arguments are not used.
std::string GetCardModelName(uint8_t cardType, uint8_t major, uint8_t minor, int reserved1,
                             int reserved2, uint32_t versionWord, bool variant);

// Exposed for tests and for the information objects.
constexpr const char* kUnknownProcessorName = "Unknown Type";
constexpr const char* kClassicCardName = "HR-Classic";
constexpr const char* kDefaultCardName = "HR-Card";
