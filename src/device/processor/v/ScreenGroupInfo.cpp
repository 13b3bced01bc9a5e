#include "processor/v/ScreenGroupInfo.h"

CScreenGroupInfo::CScreenGroupInfo() = default;

CScreenGroupInfo::~CScreenGroupInfo()
{
    if (!m_splicePorts.empty())
        ClearSplicePorts();
    if (!m_layers.empty())
        ClearLayers();
    if (!m_scenes.empty())
        ClearScenes();
}

int32_t CScreenGroupInfo::ClearSplicePorts()
{
    std::lock_guard<std::mutex> lock(m_spliceMutex);
    m_splicePorts.clear();
    return 0;
}

int32_t CScreenGroupInfo::ClearLayers()
{
    std::lock_guard<std::mutex> lock(m_layerMutex);
    m_layers.clear();
    return 0;
}

void CScreenGroupInfo::SetSplicePortCount(int32_t count)
{
    std::lock_guard<std::mutex> lock(m_spliceMutex);
    if (count == GetSplicePortCount())
        return;
    m_splicePorts.clear();
    for (int32_t i = 0; i < count; ++i)
        m_splicePorts.push_back(std::make_unique<SScreenGroupOutput>());
}

int32_t CScreenGroupInfo::AppendLayer()
{
    std::lock_guard<std::mutex> lock(m_layerMutex);
    m_layers.push_back(std::make_unique<SScreenGroupLayer>());
    return 0;
}

int32_t CScreenGroupInfo::ClearScenes()
{
    std::lock_guard<std::mutex> lock(m_sceneMutex);
    if (m_scenes.empty())
        return 1;
    m_scenes.clear();
    return 0;
}

void CScreenGroupInfo::ClearSceneLayers(int32_t scene)
{
    if (SPresetScene* s = FindScene(scene))
        s->layers.clear();
}

int32_t CScreenGroupInfo::ResizeSceneLayers(int32_t scene, int32_t count)
{
    std::lock_guard<std::mutex> lock(m_sceneMutex);
    SPresetScene* s = FindScene(scene);
    if (!s)
        return 0;
    s->layers.clear();
    for (int32_t i = 0; i < count; ++i)
        s->layers.push_back(std::make_unique<SScreenGroupLayer>());
    return 0;
}

SPresetScene* CScreenGroupInfo::FindScene(int32_t scene)
{
    if (uint32_t(scene) > kMaxScene)
        return nullptr;
    const auto it = m_scenes.find(scene);
    return it == m_scenes.end() ? nullptr : it->second.get();
}

SScreenGroupOutput* CScreenGroupInfo::GetSplicePort(int32_t output)
{
    if (output < 0 || output >= GetSplicePortCount())
        return nullptr;
    return m_splicePorts[size_t(output)].get();
}

SScreenGroupOutputSignal* CScreenGroupInfo::GetSplicePortSignal(int32_t output)
{
    SScreenGroupOutput* port = GetSplicePort(output);
    return port ? &port->signal : nullptr;
}

SScreenGroupLayer* CScreenGroupInfo::GetLayer(int32_t layer)
{
    if (layer < 0 || layer >= GetLayerCount())
        return nullptr;
    return m_layers[size_t(layer)].get();
}

const char* CScreenGroupInfo::GetSceneName(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? s->name : nullptr;
}

SScreenGroupCuttingLine* CScreenGroupInfo::GetSceneCuttingLines(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? &s->cuttingLines : nullptr;
}

SScreenGroupColorBlock* CScreenGroupInfo::GetSceneColorBlock(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? &s->colorBlock : nullptr;
}

int32_t CScreenGroupInfo::GetSceneLayerCount(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? static_cast<int32_t>(s->layers.size()) : -1;
}

uint8_t CScreenGroupInfo::IsSceneInUse(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? s->inUse : 0;
}

uint8_t CScreenGroupInfo::GetSceneColorFlag(int32_t scene)
{
    SPresetScene* s = FindScene(scene);
    return s ? s->colorStored : 0;
}

SScreenGroupLayer* CScreenGroupInfo::GetSceneLayer(int32_t scene, int32_t layer)
{
    SPresetScene* s = FindScene(scene);
    if (!s || layer < 0 || size_t(layer) >= s->layers.size())
        return nullptr;
    return s->layers[size_t(layer)].get();
}
