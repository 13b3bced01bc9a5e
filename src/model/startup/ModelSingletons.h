#pragma once
// The model's six singletons, created in the order later ones may rely on
// (run-time data, progress data, processor list, adapters, device registry,
// configuration) and deleted in the reverse order. Each is published
// through its exported pointer once it is fully built; the pointers are not
// cleared at deletion. The library holds one instance for its lifetime.
#include <functional>
#include <memory>

class CConfigData;
class CDevicesData;
class CNetAdapterData;
class CPrcListData;
class CProgressData;
class CRuntimeData;

class CModelSingletons {
public:
    // Told the class name of each singleton as it is created (true) and
    // deleted (false); for tests.
    using Observer = std::function<void(const char* name, bool created)>;

    explicit CModelSingletons(Observer observer = nullptr);
    ~CModelSingletons();
    CModelSingletons(const CModelSingletons&) = delete;
    CModelSingletons& operator=(const CModelSingletons&) = delete;

private:
    template <class T, class I>
    void Create(std::unique_ptr<T>& owner, I*& published, const char* name);
    template <class T>
    void Delete(std::unique_ptr<T>& owner, const char* name);

    Observer m_observer;
    std::unique_ptr<CRuntimeData> m_runtimeData;
    std::unique_ptr<CProgressData> m_progressData;
    std::unique_ptr<CPrcListData> m_prcListData;
    std::unique_ptr<CNetAdapterData> m_netAdapterData;
    std::unique_ptr<CDevicesData> m_devicesData;
    std::unique_ptr<CConfigData> m_configData;
};
