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
