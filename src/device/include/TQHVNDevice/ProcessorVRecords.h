#pragma once
// Records that the V-family information hands out by pointer (borrowed,
// valid until the next detection clears the processor). Their members,
// widths and order bind: the flat exported functions pass them on as they
// are. Records not yet defined here are only named.
#include <cstdint>

struct SVBasicInfo;
struct SVPortGroupRecord;
struct SVOtherInfo;
struct SBoardDescriptor;
struct SNetPortRecord;
struct SOutputPortRecord;
struct SProgramVersionEntry;
struct SInputVideoName;
struct SInputVideoSignal;
struct SInputVideoClip;
struct SInputVideoEdid;
struct SInputVideoSubtitle;
struct SInputVideoLogo;
struct SInputVideoColor;
struct SOutputVideoSignal;
struct SOutputVideoName;
struct SScreenGroupColor;
struct SScreenState;
struct SScreenGroupOutputSplice;
struct SScreenGroupSceneList;
