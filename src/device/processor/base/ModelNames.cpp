#include "processor/base/ModelNames.h"

#include <cstdio>
#include <cstring>

namespace {

struct SProcessorName {
    uint32_t code;
    const char* name;
};

// Processor models by type code. Several codes share a name where one model
// was built in more than one hardware generation.
const SProcessorName kProcessorNames[] = {
    {1, "HS-100"},          {2, "HS-200"},          {3, "HS-300"},
    {4, "HS-300"},          {5, "HS-400"},          {6, "HS-600"},
    {7, "HS-800"},          {8, "HS-800 Pro"},      {10, "HS-1000"},
    {11, "HS-1200"},        {12, "Pelorin P4"},     {14, "HS-1600"},
    {16, "HS-2000"},        {17, "HS-2000"},        {20, "HS-Cast"},
    {22, "Pelorin P8"},     {24, "HS-2400"},        {32, "HZ-2"},
    {33, "HZ-4"},           {34, "HZ-6"},           {35, "HZ-8"},
    {36, "HZ-8"},           {40, "HZ-10"},          {41, "HZ-12"},
    {48, "HV-100"},         {49, "HV-200"},         {50, "HV-400"},
    {64, "HV-800"},         {65, "HV-1600"},        {80, "HM-Player 1"},
    {81, "HM-Player 2"},    {96, "HF-Splicer"},     {112, "HS-4K"},
    {113, "HS-4K Pro"},     {128, "HZ-4K"},         {144, "HV-8K"},
    {150, "HS-Mini"},       {151, "HS-Mini"},
    {0x20002, "HN-1"},      {0x20003, "HN-1"},      {0x20005, "HN-2"},
    {0x20008, "HN-4"},      {0x2000A, "HN-4 Pro"},  {0x20010, "HN-8"},
    {0x20012, "HN-8"},      {0x20015, "HN-16"},
};

struct SCardName {
    uint8_t code;
    const char* name;
    const char* variantName; // non-null where the variant flag chooses another name
};

// Card models by card type, for the codes outside the classic range.
const SCardName kCardNames[] = {
    {7, "HR-7", nullptr},         {8, "HR-8", nullptr},       {9, "HR-9", nullptr},
    {10, "HR-10", nullptr},       {13, "HR-13", nullptr},     {17, "HR-20", nullptr},
    {18, "HR-20", nullptr},       {20, "HR-24", nullptr},     {24, "HR-32", nullptr},
    {32, "HR-40", "HR-40 Lite"},  {33, "HR-48", nullptr},     {40, "HR-64", nullptr},
    {48, "HR-80", nullptr},       {64, "HR-100", nullptr},    {65, "HR-100", nullptr},
    {80, "HR-128", nullptr},      {96, "HR-160", nullptr},    {112, "HR-200", nullptr},
    {128, "HR-256", nullptr},     {144, "HR-320", nullptr},   {156, "HR-400", nullptr},
};

struct SCardRevision {
    uint8_t cardType;
    uint32_t versionWord; // revision family in the high half, revision in the low half
    const char* label;
};

// Hardware revisions that change what a card model can do.
const SCardRevision kCardRevisions[] = {
    {32, 0x00010000u, " (V1.0)"},       {32, 0x00010001u, " (V1.1)"},
    {32, 0x00020000u, " (V2.0)"},       {40, 0x00010002u, " (V1.2)"},
    {40, 0x00030000u, " (V3.0/V3.1)"},  {64, 0x00020005u, " (V2.5)"},
    {80, 0x00010000u, " (V1.0/V1.1)"},
};

struct SSFamilyName {
    int32_t code;
    const char* name;
};

// S-family display names; codes of one hardware platform share a name.
const SSFamilyName kSFamilyNames[] = {
    {2, "HS-Series "},   {4, "HS-Series "},   {13, "HS-Series "},  {19, "HS-Series "},
    {3, "HS-300 "},      {6, "HS-600 "},      {7, "HS-800 "},      {8, "HS-800 Pro "},
    {9, "HS-900 "},      {10, "HS-1000 "},    {11, "HS-1200 "},    {12, "HS-1200 Pro "},
    {18, "HS-1800 "},    {47, "HS-4700 "},
};

// Short S names of the compact senders: with and without the variant flag.
const char* const kSFamilyShortNames[2] = {"HS-Link", "HS-Mini"};

struct SPlayerModel {
    const char* name;
    int32_t ports;
    bool longCardHeader;
};

// Media-player models and their output ports.
const SPlayerModel kPlayerModels[] = {
    {"m10", 1, false}, {"m20", 1, false}, {"t2", 1, false},  {"q1", 1, false},
    {"c1", 1, false},  {"c2", 1, false},
    {"m30", 2, false}, {"m50", 2, false}, {"mx1", 2, false}, {"t4", 2, false},
    {"q3", 2, false},  {"c3", 2, false},  {"c5", 2, false},
    {"mx3", 4, false}, {"t6", 4, false},  {"c8", 4, false},  {"c10", 4, false},
    {"p4", 4, false},
    {"tx8", 6, false}, {"p6", 6, true},
};

bool IsClassicCard(uint8_t cardType)
{
    return cardType <= 16 && cardType != 7 && cardType != 8 && cardType != 9 && cardType != 10 &&
           cardType != 13;
}

} // namespace

void GetProcessorModelName(uint32_t typeCode, char* out, int* length)
{
    if (!length)
        return;
    const char* name = kUnknownProcessorName;
    for (const SProcessorName& entry : kProcessorNames) {
        if (entry.code == typeCode) {
            name = entry.name;
            break;
        }
    }
    const int nameLength = static_cast<int>(std::strlen(name));
    if (out && *length > 0) {
        const int copied = nameLength < *length ? nameLength : *length - 1;
        std::memcpy(out, name, static_cast<size_t>(copied));
        out[copied] = '\0';
    }
    *length = nameLength;
}

const char* GetZAlternativeModelName()
{
    return "HS-800 Pro 4K";
}

std::string GetCardModelName(uint8_t cardType, uint8_t major, uint8_t minor, int /*reserved1*/,
                             int /*reserved2*/, uint32_t versionWord, bool variant)
{
    std::string name = kDefaultCardName;
    if (IsClassicCard(cardType)) {
        name = kClassicCardName;
    } else {
        for (const SCardName& entry : kCardNames) {
            if (entry.code == cardType) {
                name = (variant && entry.variantName) ? entry.variantName : entry.name;
                break;
            }
        }
    }

    char version[16];
    if (minor != 0)
        std::snprintf(version, sizeof(version), " %d.%.2d", int(major), int(minor));
    else
        std::snprintf(version, sizeof(version), " %d.%d", int(major), 0);
    name += version;

    for (const SCardRevision& rev : kCardRevisions) {
        if (rev.cardType == cardType && rev.versionWord == versionWord) {
            name += rev.label;
            break;
        }
    }
    return name;
}

const char* GetSFamilyDisplayName(int32_t typeCode)
{
    for (const SSFamilyName& entry : kSFamilyNames) {
        if (entry.code == typeCode)
            return entry.name;
    }
    return nullptr;
}

const char* GetSFamilyShortName(uint8_t modelVariant)
{
    return kSFamilyShortNames[modelVariant != 0 ? 0 : 1];
}

int32_t GetPlayerPortCount(const char* modelName, size_t fieldSize)
{
    if (!modelName)
        return 0;
    const size_t length = strnlen(modelName, fieldSize);
    if (length == fieldSize)
        return 0; // not terminated inside its field
    for (const SPlayerModel& model : kPlayerModels) {
        if (std::strcmp(model.name, modelName) == 0)
            return model.ports;
    }
    return 0;
}

bool IsLongCardHeaderPlayer(const std::string& modelName)
{
    for (const SPlayerModel& model : kPlayerModels) {
        if (model.longCardHeader && modelName == model.name)
            return true;
    }
    return false;
}

bool IsPacedUpgradePlayer(const char* modelName, size_t fieldSize)
{
    if (!modelName || strnlen(modelName, fieldSize) == fieldSize)
        return false;
    for (const char* name : kPacedUpgradePlayers) {
        if (std::strcmp(name, modelName) == 0)
            return true;
    }
    return false;
}

int32_t GetPlayerModelCount()
{
    return static_cast<int32_t>(sizeof(kPlayerModels) / sizeof(kPlayerModels[0]));
}

const char* GetPlayerModelName(int32_t index)
{
    return index >= 0 && index < GetPlayerModelCount() ? kPlayerModels[index].name : nullptr;
}
