// Creates the control singletons when the library is loaded, after the
// model library's, in the fixed order below, and frees them in the reverse
// order when it is unloaded. Each exported pointer is published once its
// object is built and cleared together with it, so nothing reaches a freed
// control through a pointer. Places whose control this build does not hold
// yet keep their pointer null.
#include <memory>

#include "VelmoraTQControl/VelmoraTQControl.h"
#include "config/ConfigControl.h"
#include "preference/PreferenceControl.h"

CVelmoraTQControl::CVelmoraTQControl() = default;

namespace {

class CControlSingletons {
public:
    CControlSingletons()
    {
        //  1 run-time control
        //  2 receiver control
        //  3 receiving-card operation control
        //  4 protocol control
        //  5 project-management control
        //  6 processor-other control
        //  7 processor-list control
        //  8 processor-basic control
        //  9 preference control
        m_preference = std::make_unique<CPreferenceControl>();
        g_pPreferenceControl = m_preference.get();
        // 10 output-port control
        // 11 input-signal control
        // 12 configuration control
        m_config = std::make_unique<CConfigControl>();
        g_pConfigControl = m_config.get();
        // 13 canvas control
        // 14 cabinet-library control
        // 15 cabinet control
    }

    ~CControlSingletons()
    {
        g_pConfigControl = nullptr;
        m_config.reset();
        g_pPreferenceControl = nullptr;
        m_preference.reset();
    }

private:
    std::unique_ptr<CPreferenceControl> m_preference;
    std::unique_ptr<CConfigControl> m_config;
};

const CControlSingletons g_singletons;

} // namespace
