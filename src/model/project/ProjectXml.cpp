/*
 * Turns XML documents into file bytes and back, and reads and writes the value groups they share.
 * On the way out, StartDocument prepares a document, callers add elements, and DocumentBytes
 * prints it and fixes the line ends; on the way in, ReadWholeFile loads the bytes and
 * ParseDocument builds the tree. The write and read functions of a group must use the same element
 * names, because a missing element reads as a default without any error.
 */
#include "project/ProjectXml.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace tqproject {

using namespace tqxml;

void StartDocument(XMLDocument& doc)
{
    // Clear deletes the former nodes, so element pointers taken from this document before the call
    // are dead. The declaration goes in first because XML allows nothing before it but the
    // byte-order mark.
    doc.Clear();
    doc.SetBOM(true);
    doc.InsertEndChild(doc.NewDeclaration());
}

std::string DocumentBytes(const XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    const char* text = printer.CStr();
    // CStrSize counts the closing null character, which must not reach the file.
    const size_t size = static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    // Every LF that has no CR before it gets one; the text between line
    // ends is copied whole.
    std::string out;
    out.reserve(size + size / 16);
    // With "a LF b CR LF", the first pass ends at 1 and adds a CR; the second ends at 4, finds the
    // CR at 3 and adds only the LF. The result is "a CR LF b CR LF".
    size_t start = 0;
    while (start < size) {
        const void* found = std::memchr(text + start, '\n', size - start);
        const size_t end = found ? size_t(static_cast<const char*>(found) - text) : size;
        out.append(text + start, end - start);
        if (end == size)
            break;
        // The test for 0 keeps a leading LF from causing a read before the text.
        if (end == 0 || text[end - 1] != '\r')
            out.push_back('\r');
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

bool ParseDocument(const std::string& bytes, XMLDocument& doc)
{
    if (bytes.empty())
        return false;
    return doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
}

bool ParseDocument(const uint8_t* bytes, size_t size, XMLDocument& doc)
{
    if (size == 0)
        return false;
    return doc.Parse(reinterpret_cast<const char*>(bytes), size) == tinyxml2::XML_SUCCESS;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is sized, so an oversized file costs no memory; exactly 64 MiB
    // still passes.
    if (ec || size > kMaxDocumentBytes)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // An empty file gives an empty buffer and true; it is ParseDocument that refuses it.
    out.resize(size_t(size));
    // Exactly the length looked up: a file that grew meanwhile is refused.
    const bool ok = (out.empty() || std::fread(out.data(), 1, out.size(), file) == out.size()) && std::fgetc(file) == EOF &&
                    !std::ferror(file);
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, file);
        out.append(buffer, n);
        // Tested after each block, so the text can pass the limit by at most one block of 65536
        // bytes before it is dropped.
        if (out.size() > kMaxDocumentBytes) {
            ok = false;
            break;
        }
        // A short block means the end or an error, and ferror tells which. A file of 131072 bytes
        // takes a third read, which returns 0.
        if (n < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

int32_t XmlGetNumber(const XMLNode* parent, const char* name, int32_t def)
{
    // Looked up first, because a missing child must give def, while the read below would give 0.
    if (!XmlFindChild(parent, name))
        return def;
    const double v = std::trunc(XmlGetChildDouble(parent, name, 0.0));
    if (std::isnan(v))
        return 0;
    // The limits are tested before the cast, as converting a double outside the int32_t range is
    // undefined. 3.9 gives 3, -3.9 gives -3 and 1e10 gives 2147483647.
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

void WriteSignalKey(XMLElement* parent, const SSignalMask& mask, const char* indexName)
{
    XmlNewChildInt(parent, "slotNum", mask.slotNum);
    XmlNewChildInt(parent, "boardType", mask.boardType);
    XmlNewChildInt(parent, "sameBoardIndex", mask.sameBoardIndex);
    // The caller picks this name, and ReadSignalKey must be given the same one, or the index reads
    // as 0.
    XmlNewChildInt(parent, indexName, mask.sourceIndex);
    XmlNewChildInt(parent, "eSignalType", mask.eSignalType);
}

SSignalMask ReadSignalKey(const XMLElement* parent, const char* indexName)
{
    SSignalMask mask;
    mask.slotNum = XmlGetChildInt(parent, "slotNum", 0);
    mask.boardType = XmlGetChildInt(parent, "boardType", 0);
    mask.sameBoardIndex = XmlGetChildInt(parent, "sameBoardIndex", 0);
    mask.sourceIndex = XmlGetChildInt(parent, indexName, 0);
    mask.eSignalType = XmlGetChildInt(parent, "eSignalType", -1);
    return mask;
}

void WritePortKey(XMLElement* parent, const SOutputMask& mask, const std::string& prefix)
{
    XmlNewChildInt(parent, (prefix + "slotNum").c_str(), mask.slotNum);
    XmlNewChildInt(parent, (prefix + "boardType").c_str(), mask.boardType);
    // sameBoardIndex is stored as boardPortIndex here, unlike in the signal key, where the element
    // has the field's name.
    XmlNewChildInt(parent, (prefix + "boardPortIndex").c_str(), mask.sameBoardIndex);
    XmlNewChildInt(parent, (prefix + "globalPortIndex").c_str(), mask.globalPortIndex);
}

SOutputMask ReadPortKey(const XMLElement* parent, int32_t defaultGlobal, const std::string& prefix)
{
    SOutputMask mask;
    mask.slotNum = XmlGetChildInt(parent, (prefix + "slotNum").c_str(), 0);
    mask.boardType = XmlGetChildInt(parent, (prefix + "boardType").c_str(), 0);
    mask.sameBoardIndex = XmlGetChildInt(parent, (prefix + "boardPortIndex").c_str(), 0);
    // Only this default comes from the caller, who so decides what a missing index means; the
    // other fields fall back to 0.
    mask.globalPortIndex = XmlGetChildInt(parent, (prefix + "globalPortIndex").c_str(), defaultGlobal);
    return mask;
}

void WriteColorSpace(XMLElement* parent, const SInputColorSpace& s, bool withInfoframe)
{
    XmlNewChildInt(parent, "enQuickSet", s.enQuickSet);
    XmlNewChildInt(parent, "enRedColorSpace", s.enRedColorSpace);
    XmlNewChildInt(parent, "enGreenColorSpace", s.enGreenColorSpace);
    XmlNewChildInt(parent, "enBlueColorSpace", s.enBlueColorSpace);
    XmlNewChildDouble(parent, "redTargetX", s.redTargetX);
    XmlNewChildDouble(parent, "redTargetY", s.redTargetY);
    XmlNewChildDouble(parent, "greenTargetX", s.greenTargetX);
    XmlNewChildDouble(parent, "greenTargetY", s.greenTargetY);
    XmlNewChildDouble(parent, "blueTargetX", s.blueTargetX);
    XmlNewChildDouble(parent, "blueTargetY", s.blueTargetY);
    XmlNewChildInt(parent, "enWhitePointType", s.enWhitePointType);
    XmlNewChildDouble(parent, "whiteTargetX", s.whiteTargetX);
    XmlNewChildDouble(parent, "whiteTargetY", s.whiteTargetY);
    XmlNewChildDouble(parent, "colorTemperature", s.colorTemperature);
    if (withInfoframe)
        XmlNewChildBool(parent, "bHDMInfoframe", s.bHDMInfoframe);
}

namespace {
SInputColorSpace ReadColorSpaceValues(const XMLElement* e)
{
    SInputColorSpace s;
    s.enQuickSet = XmlGetChildInt(e, "enQuickSet", 0);
    s.enRedColorSpace = XmlGetChildInt(e, "enRedColorSpace", 0);
    s.enGreenColorSpace = XmlGetChildInt(e, "enGreenColorSpace", 0);
    s.enBlueColorSpace = XmlGetChildInt(e, "enBlueColorSpace", 0);
    s.redTargetX = XmlGetChildDouble(e, "redTargetX", 0.0);
    s.redTargetY = XmlGetChildDouble(e, "redTargetY", 0.0);
    s.greenTargetX = XmlGetChildDouble(e, "greenTargetX", 0.0);
    s.greenTargetY = XmlGetChildDouble(e, "greenTargetY", 0.0);
    s.blueTargetX = XmlGetChildDouble(e, "blueTargetX", 0.0);
    s.blueTargetY = XmlGetChildDouble(e, "blueTargetY", 0.0);
    s.enWhitePointType = XmlGetChildInt(e, "enWhitePointType", 0);
    s.whiteTargetX = XmlGetChildDouble(e, "whiteTargetX", 0.0);
    s.whiteTargetY = XmlGetChildDouble(e, "whiteTargetY", 0.0);
    s.colorTemperature = XmlGetChildDouble(e, "colorTemperature", 0.0);
    s.bHDMInfoframe = XmlGetChildBool(e, "bHDMInfoframe", false);
    return s;
}
} // namespace

SInputColorSpace ReadDynaColorSpace(const XMLElement* block)
{
    SInputColorSpace s = ReadColorSpaceValues(block);
    // Negated so that NaN, which fails the comparison, is replaced too. A missing element reads as
    // 0.0 and becomes 6500, while exactly 2000 stays.
    if (!(s.colorTemperature >= 2000.0))
        s.colorTemperature = 6500.0;
    return s;
}

SInputColorSpace ReadInputColorSpace(const XMLElement* block)
{
    SInputColorSpace s = ReadColorSpaceValues(block);
    // Overrides whatever the block holds, even a stored false.
    s.bHDMInfoframe = true;
    return s;
}

} // namespace tqproject
