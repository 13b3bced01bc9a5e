#pragma once
// The 17 x 17 x 17 colour look-up table of one processor with its .cube
// file name, title and strength.
#include <cstdint>
#include <string>

// One row of a .cube table: its first, second and third column.
struct S3DLUTEntry {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

constexpr int32_t k3DLUTSize = 17;
constexpr int32_t k3DLUTEntryCount = k3DLUTSize * k3DLUTSize * k3DLUTSize;  // 4913

class I3DLUT {
public:
    virtual bool Set3DLUTEnable(bool enable) = 0;
    virtual bool Get3DLUTEnable() = 0;
    virtual bool Set3DLUTStrength(double strength) = 0;
    virtual double Get3DLUTStrength() = 0;
    // Copies 4913 entries in; false when they equal the stored ones byte for
    // byte or when entries is null.
    virtual bool Set3DLUTTable(const S3DLUTEntry* entries) = 0;
    // The stored table (4913 entries), created zero-filled when there is
    // none. Borrowed: the entries stay at this address for the object's life.
    virtual S3DLUTEntry* Get3DLUTTable() = 0;
    virtual bool Set3DLUTFileName(const std::string& name) = 0;
    virtual std::string Get3DLUTFileName() = 0;
    virtual bool Set3DLUTTitle(const std::string& title) = 0;
    virtual std::string Get3DLUTTitle() = 0;

protected:
    ~I3DLUT() = default;
};
