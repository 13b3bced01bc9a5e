#pragma once
// Argument records of the Pelorin project and cabinet-parameter-pack
// operations (IPelorinOP). Data that an operation only reads stays the
// caller's; data an export returns is held by the record.
#include <cstdint>
#include <string>
#include <vector>

struct SPrcPortBackup {
    int32_t globalIndex = 0;
    bool isBackup = false;
    int32_t primaryIndex = 0;
};

// A new project. The frame rate is not part of the request.
struct SPrcNewProject {
    std::string projectName;
    std::string projectId;
    std::string layerId;
    std::string layerName;
    int32_t resolutionIndex = 0;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    bool hdrOn = false;
    std::vector<SPrcPortBackup> portBackups;
    int32_t failoverRole = 0;
    int32_t failoverBehavior = 0;
    bool fiberBackup = false;
    std::vector<SPrcPortBackup> fiberBackups;  // global fibre index, backup flag, primary fibre index
};

// A project file to import.
struct SPrcProjectImport {
    std::string fileName;
    std::string projectId;
    int32_t length = 0;
    const uint8_t* data = nullptr;
};

// A project or parameter pack to export; `data` receives the processor's
// answer bytes as received (left untouched when the answer fails or is empty).
struct SPrcExport {
    std::string id;
    std::vector<uint8_t> data;
};

// A cabinet parameter pack file to import.
struct SPrcParamPack {
    std::string packageId;
    int32_t length = 0;
    const uint8_t* data = nullptr;
    uint32_t checksum = 0;  // written back: CRC-32 (IEEE) of the bytes, once they passed the checks
};

// A canvas layout file to import.
struct SPrcLayoutData {
    int32_t length = 0;
    const uint8_t* data = nullptr;
};
