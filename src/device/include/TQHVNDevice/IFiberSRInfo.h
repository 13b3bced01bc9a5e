#pragma once
// Information about the fibre converters of a device set (no data of its own).
class IFiberSRInfo {
public:
    virtual ~IFiberSRInfo() = default;
};
