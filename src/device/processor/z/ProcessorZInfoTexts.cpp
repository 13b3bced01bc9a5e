// Texts of the Z information: the processor name, the type name, the type
// name with the firmware version, and the full version text that lists
// every board and chip the processor reported.
#include "processor/z/ProcessorZInfo.h"

#include "TQHVNDevice/ZProcessorRecord.h"
#include "processor/base/ModelNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr const char* kZUnknownType = "Unknow Type";
// The local work buffers hold the type name before the version is appended, so a name longer than
// 63 characters is cut there, whatever the size of the caller's buffer.
constexpr int32_t kWorkTextSize = 64;

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Copies the text (read within `srcMax` bytes) into the caller's buffer, cut
// to leave room for the terminator; *length becomes the copied length.
// Nothing happens without a buffer or room for the terminator.
void CopyText(const char* src, size_t srcMax, char* text, int32_t* length)
{
    if (!text || !length || *length <= 0)
        return;
    // The source need not be terminated, so the scan stops at srcMax as well as at a zero. With
    // *length 8 and an 11-character text, n drops from 11 to 7, the terminator goes to text[7] and
    // *length becomes 7.
    size_t n = 0;
    while (n < srcMax && src[n] != '\0')
        ++n;
    n = std::min(n, size_t(*length - 1));
    std::memcpy(text, src, n);
    text[n] = '\0';
    *length = int32_t(n);
}

void CopyText(const std::string& src, char* text, int32_t* length)
{
    CopyText(src.c_str(), src.size(), text, length);
}

// Takes the length as const on purpose of the callers' order: after clearing, *length still holds
// the buffer size for the CopyText that follows. If the record lookup then fails, the caller gets
// an all-zero buffer and an unchanged *length.
void ClearBuffer(char* text, const int32_t* length)
{
    if (text && length && *length > 0)
        std::memset(text, 0, size_t(*length));
}

// " 1.05" for a non-zero minor, " 2.0" otherwise.
std::string VersionSuffix(uint16_t firmwareVersion)
{
    // The high byte is the major number and the low byte the minor one: 0x0105 gives " 1.05",
    // 0x010A gives " 1.10" and 0x0200 gives " 2.0".
    const int major = firmwareVersion >> 8;
    const int minor = firmwareVersion & 0xFF;
    char buf[32];
    if (minor != 0)
        std::snprintf(buf, sizeof(buf), " %d.%.2d", major, minor);
    else
        std::snprintf(buf, sizeof(buf), " %d.%.1d", major, 0);
    return buf;
}

// Models whose full version text lists the boards; the others show their
// type name and version.
bool HasBoardVersionText(int32_t typeCode)
{
    // Within 16 to 69 the codes left out are 18, 23, 25, 26, 32, 33, 47, 48, 55 to 58 and 67;
    // these and all codes outside that range get the short text.
    const int32_t c = typeCode;
    return c == 16 || c == 17 || (c >= 19 && c <= 22) || c == 24 || (c >= 27 && c <= 31) || (c >= 34 && c <= 46) ||
           (c >= 49 && c <= 54) || (c >= 59 && c <= 66) || c == 68 || c == 69;
}

// Models whose single main board is labelled without a number.
bool HasSingleMainLabel(uint32_t typeCode)
{
    return (typeCode >= 19 && typeCode <= 22) || IsOneOf(typeCode, {24, 30, 34, 42, 43, 45, 54});
}

// Unlike VersionSuffix, a minor of 0 keeps two digits here: " Back-FPGA", 2, 0 gives "
// Back-FPGA:2.00". The labels bring their own leading space, which is what separates the entries
// once they are joined.
std::string Format(const char* label, int major, int minor)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%s:%d.%.2d", label, major, minor);
    return buf;
}

// Puts a number inside a label: " DVI", 3 and "-FPGA" give " DVI3-FPGA". The result usually goes
// on to Format as its label.
std::string Numbered(const char* before, int n, const char* after)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%s%d%s", before, n, after);
    return buf;
}

} // namespace

void CProcessorZInfo::GetProcessorName(int32_t number, char* text, int32_t* length)
{
    ClearBuffer(text, length);
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return;
    // The device need not terminate the name within its field.
    CopyText(r->naming.name, sizeof(r->naming.name), text, length);
}

// Picks the name in order of priority: the custom type of the record, the alternative model name,
// then the model table. The unknown text is written first, so it is what remains when the number
// has no record.
void CProcessorZInfo::TypeName(int32_t number, int32_t typeCode, char* text, int32_t* length)
{
    if (!text || !length || *length <= 0)
        return;
    const int32_t size = *length;
    // The first copy reports into its own counter; writing to *length here would shrink the buffer
    // size that the later copies rely on.
    int32_t unknownLength = size;
    CopyText(kZUnknownType, std::strlen(kZUnknownType), text, &unknownLength);
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return;
    // Both flags must be non-zero; with only one set the model name is used.
    if (r->naming.productTypeFlag0 != 0 && r->naming.productTypeFlag1 != 0) {
        // The custom type is read within its own 16-byte field.
        CopyText(r->naming.customProductType, sizeof(r->naming.customProductType), text, length);
        return;
    }
    // Bit 40 of the status word selects the alternative name, and only for type codes 21 and 8.
    const uint64_t wordA = r->status.wordA;
    if ((typeCode == 21 || typeCode == 8) && ((wordA >> 40) & 1u) != 0) {
        const char* alt = GetZAlternativeModelName();
        CopyText(alt, std::strlen(alt), text, length);
        return;
    }
    // The length is measured from the text afterwards, not taken from nameLength. The strlen has a
    // terminator to find even if the call leaves the buffer alone, because the unknown text was
    // stored there before.
    int nameLength = size;
    GetProcessorModelName(static_cast<uint32_t>(typeCode), text, &nameLength);
    *length = int32_t(std::min<size_t>(std::strlen(text), size_t(size - 1)));
}

void CProcessorZInfo::GetTypeName(int32_t number, char* text, int32_t* length)
{
    TypeName(number, m_typeCode, text, length);
}

// Only the type code comes from the caller; a custom type or bit 40 in the record of `number`
// still influences the name.
void CProcessorZInfo::GetTypeNameByCode(int32_t number, int32_t typeCode, char* text, int32_t* length)
{
    TypeName(number, typeCode, text, length);
}

void CProcessorZInfo::GetTypeNameAndVersion(int32_t number, char* text, int32_t* length)
{
    ClearBuffer(text, length);
    const SZProcessorRecord* r = GetInfoById(number);
    // The record must be known to exist before TypeName runs: without one, workLength would stay
    // at 64 and the composed string would take in the zero padding.
    if (!r || !text || !length || *length <= 0)
        return;
    char work[kWorkTextSize] = {};
    int32_t workLength = kWorkTextSize;
    GetTypeName(number, work, &workLength);
    std::string composed(work, size_t(std::max(workLength, 0)));
    composed += VersionSuffix(r->firmwareVersion);
    CopyText(composed, text, length);
}

void CProcessorZInfo::GetVersionText(int32_t number, char* text, int32_t* length)
{
    // The choice goes by the type code of this object, while the board labels further down go by
    // the type code in the record.
    if (!HasBoardVersionText(m_typeCode)) {
        GetTypeNameAndVersion(number, text, length);
        return;
    }
    ClearBuffer(text, length);
    if (!GetInfoById(number))
        return;
    std::string composed;
    BuildVersionText(composed, number, false, false);
    CopyText(composed, text, length);
}

// Leaves `out` empty when the number has no record. With `brief` the text ends after the version,
// such as " 1.05"; otherwise the board list follows in brackets, such as " 1.05( Main-ARM:1.02(7)
// Main-FPGA:1.03)".
void CProcessorZInfo::BuildVersionText(std::string& out, int32_t number, bool withTypeName, bool brief)
{
    out.clear();
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return;
    if (withTypeName) {
        char work[kWorkTextSize] = {};
        int32_t workLength = kWorkTextSize;
        GetTypeName(number, work, &workLength);
        out.append(work, size_t(std::max(workLength, 0)));
    }
    out += VersionSuffix(r->firmwareVersion);
    if (brief)
        return;
    if (!out.empty())
        out += "(";
    // The slots fix the order of the text: entries are listed as appended below, whatever their
    // order in the record's lists.
    SZVersionSlots s;
    BuildBoardVersions(number, s);
    out += s.mainChip;
    out += s.main[0];
    out += s.main[1];
    out += s.network;
    out += s.back;
    // Each HDMI board is followed directly by the chip of the same index, so HDMI1-FPGA and
    // HDMI1-ARM stand together.
    for (int k = 0; k < 4; ++k) {
        out += s.hdmiFpga[k];
        out += s.hdmiChip[k];
    }
    for (const std::string& t : s.dvi)
        out += t;
    for (const std::string& t : s.sdi)
        out += t;
    for (const std::string& t : s.dviHdmi)
        out += t;
    for (const std::string& t : s.dualDvi)
        out += t;
    for (const std::string& t : s.fourInOne)
        out += t;
    for (const std::string& t : s.threeInOne)
        out += t;
    for (const std::string& t : s.output)
        out += t;
    for (const std::string& t : s.fiber)
        out += t;
    if (!out.empty())
        out += ")";
}

// Sorts the record's list entries into slots by their kind. Kinds without a branch are skipped,
// and when two entries map to the same slot the later one wins.
void CProcessorZInfo::BuildBoardVersions(int32_t number, SZVersionSlots& s)
{
    const SZProcessorRecord* r = GetInfoById(number);
    if (!r)
        return;
    const uint32_t type = r->typeCode;
    const uint64_t wordA = r->status.wordA;
    const bool hdmiWithDp = ((wordA >> 20) & 1u) != 0;

    // Boards.
    const size_t boards = std::min<size_t>(r->listBCount, kZListBCapacity);
    // The count is capped at the capacity of the array, so a larger reported value cannot lead the
    // loop past its end.
    for (size_t i = 0; i < boards; ++i) {
        const SZListBEntry e = r->listB[i];
        const int kind = e.u16At1;
        const int major = e.byteAt5;
        const int minor = e.byteAt6;
        // For kind 0, byteAt3 tells the two main boards apart; an entry with another value there
        // is ignored.
        if (kind == 0) {
            if (e.byteAt3 == 0)
                s.main[0] = Format(HasSingleMainLabel(type) ? " Main-FPGA" : " Main-FPGA1", major, minor);
            else if (e.byteAt3 == 1)
                s.main[1] = Format(" Main-FPGA2", major, minor);
        } else if (kind >= 1 && kind <= 4) {
            s.dvi[kind - 1] = Format(Numbered(" DVI", kind, "-FPGA").c_str(), major, minor);
        } else if (kind >= 16 && kind <= 19) {
            // The kind minus 16 is the slot, and the label counts from 1: kind 18 gives slot 2 and
            // " HDMI3-FPGA".
            const int k = kind - 16;
            s.hdmiFpga[k] =
                Format(Numbered(hdmiWithDp ? " HDMI&DP" : " HDMI", k + 1, "-FPGA").c_str(), major, minor);
        } else if (kind >= 32 && kind <= 39) {
            // Each SDI number covers two slots: kind 35 gives k = 3, so 3 / 2 + 1 = 2 and 3 % 2 +
            // 1 = 2, labelled " SDI2-FPGA2".
            const int k = kind - 32;
            const std::string label = Numbered(" SDI", k / 2 + 1, Numbered("-FPGA", k % 2 + 1, "").c_str());
            s.sdi[k] = Format(label.c_str(), major, minor);
        } else if (kind == 64 || kind == 80 || kind == 241) {
            // These kinds share the slot of the second main board with kind 0, index 1.
            s.main[1] = Format(" Main-FPGA2", major, minor);
        } else if (kind == 96 || kind == 97) {
            const int k = kind - 96;
            s.dviHdmi[k] = Format(Numbered(" DVI&HDMI", k + 1, "-FPGA").c_str(), major, minor);
        } else if (kind == 112 || kind == 113) {
            s.fourInOne[kind - 112] = Format(" 4IN1-FPGA", major, minor);
        } else if (kind >= 120 && kind <= 123) {
            s.threeInOne[kind - 120] = Format(" 3IN1-FPGA", major, minor);
        } else if (kind == 128 || kind == 129) {
            s.dualDvi[kind - 128] = Format(" DVI*2-FPGA", major, minor);
        } else if (kind >= 144 && kind <= 146) {
            // Kinds 144 to 146 share the output slots with kinds 192 and 193, but the type lists
            // work the opposite way round: here the listed types get the Main-FPGA label. Kind 144
            // reads " Main-FPGA2" for type 39 and " Output Board1" for type 38. Main-FPGA numbers
            // start at 2 because 1 belongs to the main board.
            const int k = kind - 144;
            s.output[k] = IsOneOf(type, {39, 40, 41, 49})
                              ? Format(Numbered(" Main-FPGA", k + 2, "").c_str(), major, minor)
                              : Format(Numbered(" Output Board", k + 1, "").c_str(), major, minor);
        } else if (kind == 147) {
            s.output[3] = Format(" Output Board4", major, minor);
        } else if (kind == 176 || kind == 177) {
            const int k = kind - 176;
            s.fiber[k] = Format(Numbered(" Fiber-FPGA", k + 1, "").c_str(), major, minor);
        } else if (kind == 192 || kind == 193) {
            // Here the listed types get the output board label: kind 193 reads " Output Board2"
            // for type 50 and " Main-FPGA3" for type 39.
            const int k = kind - 192;
            s.output[k] = IsOneOf(type, {50, 51, 66, 69})
                              ? Format(Numbered(" Output Board", k + 1, "").c_str(), major, minor)
                              : Format(Numbered(" Main-FPGA", k + 2, "").c_str(), major, minor);
        } else if (kind == 240) {
            s.back = Format(" Back-FPGA", major, minor);
        }
    }

    // Processor chips.
    const size_t chips = std::min<size_t>(r->listACount, kZListACapacity);
    for (size_t i = 0; i < chips; ++i) {
        const SZListAEntry e = r->listA[i];
        const int kind = e.u16At1;
        const int major = e.byteAt5;
        const int minor = e.byteAt6;
        // The main chip also shows the 16-bit value at offset 7 in brackets, so it is formatted
        // here and not through Format.
        if (kind == 0) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), " Main-ARM:%d.%.2d(%d)", major, minor, int(e.u16At7));
            s.mainChip = buf;
        } else if (kind >= 16 && kind <= 19) {
            // The index is derived as for the boards of kinds 16 to 19, which keeps a chip paired
            // with its board in the final text.
            const int k = kind - 16;
            s.hdmiChip[k] = Format(Numbered(hdmiWithDp ? " HDMI&DP" : " HDMI", k + 1, "-ARM").c_str(), major, minor);
        }
    }

    // Network chip.
    if (r->listCCount != 0) {
        // Only the first entry of list C is shown, however many were counted.
        const SZListCEntry e = r->listC[0];
        char buf[64];
        std::snprintf(buf, sizeof(buf), " Network:%d.%.2d(%d)", int(e.byteAt0), int(e.byteAt1), int(e.u16At2));
        s.network = buf;
    }
}
