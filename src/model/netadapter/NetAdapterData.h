/*
 * Holds an adapter list and, stored apart from it, the chosen adapter, with a flag that tells
 * whether a choice was made at all.
 */
#pragma once
#include "VelmoraTQModel/INetAdapterData.h"

class CNetAdapterData final : public INetAdapterData {
public:
    bool SetAdapterList(const std::vector<SNetAdapterInfo>& adapters) override;
    std::vector<SNetAdapterInfo>& GetAdapterList(std::vector<SNetAdapterInfo>& adapters) override;
    void SetCurAdapter(const SNetAdapterInfo& adapter) override;
    bool GetCurAdapter(SNetAdapterInfo& adapter) override;

private:
    std::vector<SNetAdapterInfo> m_adapters;
    SNetAdapterInfo m_current;
    bool m_hasCurrent = false;
};
