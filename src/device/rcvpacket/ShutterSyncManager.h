#pragma once
// The frame-rate table of camera-synchronised walls: the standard display
// rates and, read from "FrameRateParam.cfg", the receiving-card parameter
// file prepared for each of them.
//
// The file (XML; the document element's name does not matter):
//   <any>
//     <FrameParamCount>N</FrameParamCount>
//     <FrameParam>
//       <FrameParamIndex1>
//         <Param>
//           <FrameRate>60</FrameRate>
//           <StatusFlag>1</StatusFlag>        (0 or less: entry not used)
//           <FileName>p60.rcvp</FileName>     (relative to the file's folder)
//         </Param>
//       </FrameParamIndex1>
//       ... up to FrameParamIndexN
//     </FrameParam>
//   </any>
// Elements are found by name among their parent's children (the first of a
// name counts); integers are read as tinyxml2 reads element text (a leading
// number, 0 without one).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct SFrameRateEntry {
    int32_t FrameRate = 0;
    int32_t StatusFlag = 0;
    std::string FileName;
};

class CShutterSyncManager {
public:
    static constexpr int kStandardRateCount = 21;
    // A table of a few dozen rates is a few kilobytes; a file beyond this is
    // refused as unreadable instead of being taken into memory.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    CShutterSyncManager();
    virtual ~CShutterSyncManager();

    // Reads the table from a file. True when it was read completely. A file
    // that cannot be read or parsed, has no document element or no
    // "FrameParamCount" leaves the map as it was; any later failure (a
    // missing entry or element, a rate used twice) keeps the entries
    // accepted before it and gives false.
    bool LoadFromFile(const char* path);
    // The same from the file's bytes.
    bool LoadFromBuffer(const char* data, size_t size);

    // The standard rate a measured rate belongs to (within 0.5 %, else the
    // next higher one), or -1 outside 48 x 0.995 .. 250 x 1.005.
    int32_t FindFrameRate(float rate) const;
    // The file name stored for FindFrameRate(rate), or null. The text stays
    // valid until the next load.
    const char* GetFileNameByFrameRate(float rate) const;

    const std::map<int32_t, SFrameRateEntry>& Entries() const { return m_rateMap; }
    // Whether a stored file name stays inside the table's folder: neither
    // absolute nor with a ".." component ('/' and '\' both separate).
    static bool IsNameInsideFolder(const std::string& name);

private:
    int32_t m_standardRates[kStandardRateCount];
    std::map<int32_t, SFrameRateEntry> m_rateMap;
};
