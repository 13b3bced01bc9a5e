#pragma once
// Model names shown to the operator for the type codes that processors and
// receiving cards report.
#include <cstddef>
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

// S-family display name of a type code, ending in one blank (null for a
// code outside the table: 2, 3, 4, 6-13, 18, 19, 47).
const char* GetSFamilyDisplayName(int32_t typeCode);
// The short S model names of type codes 0 and 100-102, chosen by the
// record's model-variant byte (nonzero: the first of the pair).
const char* GetSFamilyShortName(uint8_t modelVariant);

// The name Z processors of type codes 8 and 21 show when their status
// word marks the later hardware generation.
const char* GetZAlternativeModelName();

// Media players: output ports of a model (0 for a name not in the table).
// The name is read within `fieldSize` bytes and must be terminated there.
int32_t GetPlayerPortCount(const char* modelName, size_t fieldSize);
// The one player model whose cards are addressed with the long card header.
bool IsLongCardHeaderPlayer(const std::string& modelName);
// The two player models that take every pack of a card's sector-and-page
// firmware upgrade once, paced by the processor (the name read within
// `fieldSize` bytes, terminated there).
bool IsPacedUpgradePlayer(const char* modelName, size_t fieldSize);
constexpr const char* kPacedUpgradePlayers[2] = {"mx1", "mx3"};
// Number of models the player table holds, and the name at an index (tests).
int32_t GetPlayerModelCount();
const char* GetPlayerModelName(int32_t index);

// Exposed for tests and for the information objects.
constexpr const char* kUnknownProcessorName = "Unknown Type";
constexpr const char* kClassicCardName = "HR-Classic";
constexpr const char* kDefaultCardName = "HR-Card";
