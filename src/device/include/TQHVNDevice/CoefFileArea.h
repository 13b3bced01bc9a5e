#pragma once
// The pixel area a coefficient file says it holds, read from its header
// alone: for the files the brightness or the chroma store loads, its class
// file or float exchange file (the "w", "wLow" and "f" types) or, with
// `byteFormat`, its byte exchange file (the "B" type). Nothing of the
// payload is read.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>

// 0 and the area (each side 1..65535);
// 0xE0831234 and the area as the header gives it, for a file of that kind
//   whose area no card or module can have (a side below 1 or above 65535);
// 0xE0830011 when the file cannot be opened;
// 0xE0830010 for any other file: not of that kind, or shorter than its header;
// 0xE0830000 for a null argument.
TQHVNDEVICE_EXPORT int32_t ReadCoefFileArea(const char* path, bool chroma, bool byteFormat, int32_t* width,
                                            int32_t* height);
