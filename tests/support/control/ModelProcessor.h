#pragma once
// A processor as the model knows it after detection: a device of type 12
// with a current project, a run-time object and a node in the processor
// list, selected so that it is the current processor. Everything is taken
// out of the model again when the object goes.
#include <QUuid>

#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/ProjectRecords.h"

class IPrcRuntimeData;

namespace tqtest {

class CModelProcessor {
public:
    // Canvas of the project the device starts with.
    explicit CModelProcessor(int32_t canvasWidth = 8192, int32_t canvasHeight = 2160, bool select = true);
    ~CModelProcessor();
    CModelProcessor(const CModelProcessor&) = delete;
    CModelProcessor& operator=(const CModelProcessor&) = delete;

    const SUUID& Id() const { return m_id; }
    QUuid QId() const;
    IPrcRuntimeData* Runtime() const;

    // The device's feature interface of that interface-ID text, or null.
    template <class T>
    T* Feature(const char* iid) const
    {
        return static_cast<T*>(RawFeature(iid));
    }

private:
    void* RawFeature(const char* iid) const;

    SUUID m_id;
};

// Makes exactly these processors selected (the current processor is the one
// selected alone).
void SelectProcessors(std::initializer_list<const CModelProcessor*> processors);

} // namespace tqtest
