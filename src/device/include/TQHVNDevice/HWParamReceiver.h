#pragma once
// What one receiving card needs as a whole: its parameter set and its card
// layout, stored together in the combined receiver file, and the few edits
// that must change both (turning the layout with the module line direction,
// rounding card areas to whole modules).
//
// The combined file: a 16-byte magic by content (general part only, layout
// part only, or anything else), the version 4, the parts the flags select
// (bit 0 the general part: the parameter set's plain block sequence; bit 1
// the layout part: the layout's record, block id 0x80), for customer 13 the
// 36-byte chipCustom6th block, and a closing Crc32NoInvert.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IModify.h"
#include "TQHVNDevice/IMoudleInfo.h"
#include "TQHVNDevice/IRcvMaxSize.h"
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>

class TQHVNDEVICE_EXPORT CHWParamReceiver : public IModify, public IRcvMaxSize, public IMoudleInfo {
public:
    // Flag bits of GetFileLength, SaveToBuffer and SaveToFile.
    static constexpr unsigned long kGeneralPart = 1;
    static constexpr unsigned long kLayoutPart = 2;
    // Load types: the general part, the layout part, the general part
    // without its chip libraries; any other value loads both.
    static constexpr unsigned long kLoadGeneral = 1;
    static constexpr unsigned long kLoadLayout = 2;
    static constexpr unsigned long kLoadGeneralNoLibraries = 4;
    static constexpr int kHeadBytes = 20;
    static constexpr int kCustomer13RecordBytes = 36;
    // The largest combined file a load reads from disk.
    static constexpr long kMaxFileBytes = 64L << 20;

    CHWParamReceiver();
    CHWParamReceiver(const CHWParamReceiver& other);
    CHWParamReceiver& operator=(const CHWParamReceiver& other);

    // The container's own flag; the two parts keep theirs.
    bool IsModified() override;
    void SetModified(bool modified) override;
    ~CHWParamReceiver() override;
    // The layout's largest card size.
    uint16_t GetRcvMaxWidth() override;
    uint16_t GetRcvMaxHeight() override;
    // The parameter set's module geometry.
    unsigned short GetMoudleWidth() override;
    unsigned short GetMoudleHeight() override;
    int GetMoudleLineDir() override;
    int GetSplitSegment() override;

    // The layout (never null; both arguments are ignored).
    CRcvLayout* GetRcvLayOut(int sender, int port);

    // 24 plus the bound of each part the flags select, plus 36 for
    // customer 13.
    int GetFileLength(unsigned long flags);
    // 0; 0xE083101A (nothing written) when size is below
    // GetFileLength(flags); a part saver's failure unchanged. `written`
    // receives the length of the file.
    int SaveToBuffer(unsigned char* buffer, unsigned long size, unsigned long flags);
    int SaveToBuffer(unsigned char* buffer, unsigned long size, unsigned long flags, unsigned long& written);
    // 0; 0xE0830010 for 23 bytes or less or a magic the type does not take;
    // the part loaders' failures unchanged. A failed load leaves both parts
    // as they were.
    int LoadFromBuffer(unsigned char* buffer, unsigned long size, unsigned long type);
    // The file is written to a temporary file beside the target and renamed
    // over it only when complete. 0xE0830012 when it cannot be written.
    int SaveToFile(const char* path, unsigned long flags);
    // 0xE0830012 when the file cannot be opened, 0xE0830010 for a file of 24
    // bytes or less or over kMaxFileBytes; else LoadFromBuffer's result.
    int LoadFromFile(const char* path, unsigned long type);

    // Lists the parameter set's small-card types (at most 128 set count).
    void GetJ9SmallCardTypeInfo(SJ9SmallCardTypeInfo* info, int& count);
    // Turns the layout by 90, 180 or 270 degrees (a negative angle counts
    // from 360); other angles change nothing.
    void SetLayoutRotation(int angle, int oldDir, int newDir, bool keepOrder);
    // Changes the module line direction of the parameter set and turns the
    // layout to match.
    void SetLineDirEx(int dir);
    // Rounds the layout's card areas to whole modules (split segments
    // lengthen the module along the line direction).
    void RoundAreaByModuleSize();

    uint8_t modified = 0;
    CHWParamRcvGeneral rcvGeneral;
    CRcvLayout rcvLayout;

private:
    // The layout record (block 0x80) of a combined file; 0, or the layout
    // loader's failure code.
    int LoadLayoutPart(unsigned char* buffer, unsigned long size);
};
