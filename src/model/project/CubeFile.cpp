// The 3D LUT as a cube text file: the file name, the title, the size and
// one row of three components per table entry, CR LF line ends.
#include <charconv>
#include <cstdio>
#include <vector>

#include "device/DeviceBase.h"
#include "features/3DLUT.h"
#include "project/ProjectXml.h"
#include "tqxmlarchive/FileHelpers.h"
#include "tqxmlarchive/XmlHelpers.h"

namespace {

// The text between the first and the last double quote; without a quote
// the whole line, with one the text after it.
std::string Quoted(const std::string& line)
{
    const size_t first = line.find('"');
    if (first == std::string::npos)
        return line;
    const size_t last = line.rfind('"');
    if (last == first)
        return line.substr(first + 1);
    return line.substr(first + 1, last - first - 1);
}

float ToFloat(const std::string& text) { return float(tqxml::ParseLeadingDouble(text.c_str())); }

// The longest float in fixed notation with six decimals: a sign, 39 digits
// of FLT_MAX, the point and the decimals.
constexpr size_t kFixedFloatChars = 1 + 39 + 1 + 6;

// Writes v as "%f" does in the C locale ("nan", "-inf" included) at p and
// returns the end of what was written.
char* AppendFixed(char* p, float v)
{
    return std::to_chars(p, p + kFixedFloatChars, double(v), std::chars_format::fixed, 6).ptr;
}

} // namespace

std::string CDeviceBase::FormatCubeFile()
{
    std::vector<S3DLUTEntry> table;
    m_lut3D->CopyTableOut(table);
    std::string out;
    out.reserve(size_t(k3DLUTEntryCount) * 30 + 256);
    out += "FILENAME \"" + m_lut3D->Get3DLUTFileName() + "\"\r\n";
    out += "TITLE \"" + m_lut3D->Get3DLUTTitle() + "\"\r\n";
    out += "LUT_3D_SIZE 17\r\n";
    // Six decimals as "%f" writes them, but always with a decimal point
    // whatever the process locale, and without printf's cost per value
    // (4913 rows of three).
    char row[3 * kFixedFloatChars + 4];
    for (const S3DLUTEntry& e : table) {
        char* p = row;
        p = AppendFixed(p, e.r);
        *p++ = ' ';
        p = AppendFixed(p, e.g);
        *p++ = ' ';
        p = AppendFixed(p, e.b);
        *p++ = '\r';
        *p++ = '\n';
        out.append(row, size_t(p - row));
    }
    return out;
}

// Line ends are CR LF, LF or CR LF: whichever it is, it is removed, so a
// file with LF alone reads right. Rows past the table's end are ignored;
// missing rows leave their entries.
void CDeviceBase::ApplyCubeFile(const std::string& bytes)
{
    std::vector<S3DLUTEntry> table;
    m_lut3D->CopyTableOut(table);
    size_t rows = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        pos = next;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("FILENAME") != std::string::npos) {
            m_lut3D->Set3DLUTFileName(Quoted(line));
        } else if (line.find("TITLE") != std::string::npos) {
            m_lut3D->Set3DLUTTitle(Quoted(line));
        } else if (line.find("LUT_3D_SIZE") != std::string::npos) {
            continue;
        } else {
            if (rows < table.size()) {
                const size_t first = line.find(' ');
                const size_t last = line.rfind(' ');
                S3DLUTEntry& e = table[rows];
                if (first == std::string::npos) {
                    e.r = e.g = e.b = ToFloat(line);
                } else {
                    e.r = ToFloat(line.substr(0, first));
                    e.g = ToFloat(line.substr(first + 1, last > first ? last - first - 1 : 0));
                    e.b = ToFloat(line.substr(last + 1));
                }
            }
            ++rows;
        }
    }
    m_lut3D->StoreTable(table);
}

// Nothing is written while the LUT has no file name.
bool CDeviceBase::SaveCubeFile(const std::string& path)
{
    if (m_lut3D->Get3DLUTFileName().empty())
        return true;
    return tqfile::WriteFileReplace(path, FormatCubeFile());
}

bool CDeviceBase::LoadCubeFile(const std::string& path)
{
    if (!tqfile::FileExists(path))
        return true;
    std::string bytes;
    if (tqproject::ReadWholeFile(path, bytes))
        ApplyCubeFile(bytes);
    std::remove(path.c_str());
    return true;
}
