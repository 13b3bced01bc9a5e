// Model names of the receiving-card types and names of the driver ICs,
// with the driver-IC groups the calibration views ask about.
#include <algorithm>
#include <initializer_list>

#include "TQHVNDevice/ChipTypeNames.h"
#include "receiver/ReceiverControl.h"

namespace {

// Card types with a model name; codes that share a card share its name.
struct STypeName {
    std::initializer_list<int32_t> codes;
    const char* name;
};

const STypeName kTypeNames[] = {
    {{25}, "TQ-R25"},           {{27}, "TQ-R27"},  {{29}, "TQ-R29"}, {{31}, "TQ-R31"},
    {{35, 71}, "TQ-R35"},       {{41, 45, 107}, "TQ-R41"},           {{53}, "TQ-R53"},
    {{72}, "TQ-R72"},           {{79}, "TQ-R79"},  {{84}, "TQ-R84"}, {{87}, "TQ-R87"},
    {{89}, "TQ-R89"},           {{94}, "TQ-R94"},  {{95}, "TQ-R95"}, {{101}, "TQ-R101"},
};

// Driver ICs the device library knows but the views do not offer.
constexpr uint16_t kNotOffered[] = {305, 307, 308, 309};
// A driver IC the views name after both of its variants.
constexpr uint16_t kBothVariantsId = 95;
const char16_t kBothVariantsName[] = u"DP5125/DP5125H";

constexpr int32_t kFcclChips[] = {21, 22, 23, 26, 53, 58, 59, 215};
constexpr int32_t kFcclSpecialChips[] = {26, 53, 58};
constexpr int32_t kXmChips[] = {114, 269};

template <size_t N>
bool Among(const int32_t (&ids)[N], int32_t id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

namespace tqctl {

const std::vector<SChipTypeName>& ChipTypeNames()
{
    static const std::vector<SChipTypeName> table = [] {
        std::vector<SChipTypeName> names;
        const SChipTypeEntries entries = GetChipTypeEntries();
        names.reserve(entries.count);
        for (size_t i = 0; i < entries.count; ++i) {
            const SChipTypeEntry& entry = entries.items[i];
            if (std::find(std::begin(kNotOffered), std::end(kNotOffered), entry.id) != std::end(kNotOffered))
                continue;
            const char16_t* name = entry.id == kBothVariantsId ? kBothVariantsName : entry.name;
            names.push_back(SChipTypeName{entry.id, QString::fromUtf16(name)});
        }
        return names;
    }();
    return table;
}

} // namespace tqctl

QString CReceiverControl::GetRcvTypeName(int32_t type)
{
    for (const STypeName& entry : kTypeNames) {
        if (std::find(entry.codes.begin(), entry.codes.end(), type) != entry.codes.end())
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("Unknown");
}

// The first record of the id; ids outside 0..65535 name none.
QString CReceiverControl::GetChipTypeName(int32_t chipType)
{
    if (chipType < 0 || chipType > 0xFFFF)
        return QString();
    for (const tqctl::SChipTypeName& entry : tqctl::ChipTypeNames()) {
        if (entry.id == chipType)
            return entry.name;
    }
    return QString();
}

bool CReceiverControl::IsFCCLChip(int32_t chipType) { return Among(kFcclChips, chipType); }

bool CReceiverControl::IsFCCLChipSpecial(int32_t chipType) { return Among(kFcclSpecialChips, chipType); }

bool CReceiverControl::IsXMChip(int32_t chipType) { return Among(kXmChips, chipType); }
