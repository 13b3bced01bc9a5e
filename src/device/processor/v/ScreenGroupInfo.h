#pragma once
// What the library knows about one screen group of one processor: its
// records, its splice ports, its layers and its preset scenes (numbers 0 to
// 127). Filled by the screen-group reply elements; each list has its own
// lock, taken by the operations that change it (never two at once). The
// records and accessors take no lock.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "TQHVNDevice/ProcessorVRecords.h"
#include "tqcommon/ZeroPaddedBytes.h"

struct SPresetScene {
    uint8_t inUse = 1;
    uint8_t colorStored = 0;
    uint16_t number = 0;
    char name[64] = {};
    std::vector<std::unique_ptr<SScreenGroupLayer>> layers;
    SScreenGroupCuttingLine cuttingLines{};
    SScreenGroupColorBlock colorBlock{};
};

class CScreenGroupInfo {
public:
    static constexpr uint32_t kMaxScene = 127;
    static constexpr int32_t kMaxSceneListCount = 128;

    CScreenGroupInfo();
    ~CScreenGroupInfo();
    CScreenGroupInfo(const CScreenGroupInfo&) = delete;
    CScreenGroupInfo& operator=(const CScreenGroupInfo&) = delete;

    // Lists.
    int32_t ClearSplicePorts();
    int32_t ClearLayers();
    void SetSplicePortCount(int32_t count);
    int32_t AppendLayer();
    // 1 when there was no scene, else 0.
    int32_t ClearScenes();
    void ClearSceneLayers(int32_t scene);
    int32_t ResizeSceneLayers(int32_t scene, int32_t count);

    // Records.
    SScreenGroupName* Name() { return &m_name; }
    SScreenGroupEDID* Edid() { return &m_edid; }
    SScreenGroupLogo* Logo() { return &m_logo; }
    SScreenGroupSubtitle* Subtitle() { return &m_subtitle; }
    SScreenGroupColor* Color() { return &m_colorBlock.color; }
    SScreenGroupExactColor* ExactColor() { return &m_colorBlock.exact; }
    SScreenGroupHdr* Hdr() { return &m_colorBlock.hdr; }
    SScreenGroupColorBlock* ColorBlock() { return &m_colorBlock; }
    SScreenGroupOutputSplice* OutputSplice() { return &m_outputSplice; }
    SScreenGroupCuttingLine* CuttingLine() { return &m_cuttingLine; }
    SScreenGroupExtraInfo1* Extra1() { return &m_extra1; }
    SScreenGroupSceneList* SceneList() { return &m_sceneList; }
    SScreenGroupSceneOption* SceneOption() { return &m_sceneOption; }
    SScreenState* State() { return &m_state; }
    SScreenGroupExtraInfo2* Extra2() { return &m_extra2; }
    SScreenGroupExtraInfo3* Extra3() { return &m_extra3; }

    // Accessors; null (-1 or 0 for the counts and flags) when not held.
    SScreenGroupOutput* GetSplicePort(int32_t output);
    SScreenGroupOutputSignal* GetSplicePortSignal(int32_t output);
    int32_t GetSplicePortCount() const { return static_cast<int32_t>(m_splicePorts.size()); }
    SScreenGroupLayer* GetLayer(int32_t layer);
    int32_t GetLayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    int32_t GetSceneCount() const { return static_cast<int32_t>(m_scenes.size()); }
    const char* GetSceneName(int32_t scene);
    SScreenGroupCuttingLine* GetSceneCuttingLines(int32_t scene);
    SScreenGroupColorBlock* GetSceneColorBlock(int32_t scene);
    int32_t GetSceneLayerCount(int32_t scene);
    uint8_t IsSceneInUse(int32_t scene);
    uint8_t GetSceneColorFlag(int32_t scene);
    SScreenGroupLayer* GetSceneLayer(int32_t scene, int32_t layer);

    // Element conversions (info codes 0x30 to 0x51); bytes past the element
    // read as zero.
    int32_t ReceiveOutputName(const tq::ZeroPaddedBytes& e);        // 0x30
    int32_t ReceiveOutputSignal(const tq::ZeroPaddedBytes& e);      // 0x31
    int32_t ReceiveOutputSplice(const tq::ZeroPaddedBytes& e);      // 0x37
    int32_t ReceiveName(const tq::ZeroPaddedBytes& e);              // 0x38
    int32_t ReceiveEdid(const tq::ZeroPaddedBytes& e);              // 0x39
    int32_t ReceiveLayer(const tq::ZeroPaddedBytes& e);             // 0x3A
    int32_t ReceiveSubtitle(const tq::ZeroPaddedBytes& e);          // 0x3B
    int32_t ReceiveLogo(const tq::ZeroPaddedBytes& e);              // 0x3C
    int32_t ReceiveColor(const tq::ZeroPaddedBytes& e);             // 0x3D
    int32_t ReceiveExactColor(const tq::ZeroPaddedBytes& e);        // 0x3E
    int32_t ReceiveHdr(const tq::ZeroPaddedBytes& e);               // 0x3F
    // 0x46: `count` as announced, the values the record takes (at most 128).
    int32_t ReceiveSceneList(int32_t group, int32_t count, const uint16_t* scenes);
    int32_t ReceiveSceneName(const tq::ZeroPaddedBytes& e);         // 0x47
    int32_t ReceiveSceneLayer(int32_t scene, const tq::ZeroPaddedBytes& e); // 0x48
    int32_t ReceiveCuttingLine(const tq::ZeroPaddedBytes& e);       // 0x49
    int32_t ReceiveScreenState(const tq::ZeroPaddedBytes& e);       // 0x4B
    int32_t ReceiveSceneOption(const tq::ZeroPaddedBytes& e);       // 0x4C
    int32_t ReceiveExtra1(const tq::ZeroPaddedBytes& e);            // 0x4D
    int32_t ReceiveExtra2(const tq::ZeroPaddedBytes& e);            // 0x50
    int32_t ReceiveExtra3(const tq::ZeroPaddedBytes& e);            // 0x51

private:
    SPresetScene* FindScene(int32_t scene);

    SScreenGroupName m_name{};
    SScreenGroupEDID m_edid{};
    SScreenGroupLogo m_logo{};
    SScreenGroupSubtitle m_subtitle{};
    SScreenGroupColorBlock m_colorBlock{};
    SScreenGroupOutputSplice m_outputSplice{};
    SScreenGroupCuttingLine m_cuttingLine{};
    SScreenGroupExtraInfo1 m_extra1{};
    SScreenGroupSceneList m_sceneList{};
    SScreenGroupSceneOption m_sceneOption{};
    SScreenState m_state{};
    SScreenGroupExtraInfo2 m_extra2{};
    SScreenGroupExtraInfo3 m_extra3{};
    std::vector<std::unique_ptr<SScreenGroupOutput>> m_splicePorts;
    std::vector<std::unique_ptr<SScreenGroupLayer>> m_layers;
    std::map<int32_t, std::unique_ptr<SPresetScene>> m_scenes;
    std::mutex m_spliceMutex;
    std::mutex m_layerMutex;
    std::mutex m_sceneMutex;
};
