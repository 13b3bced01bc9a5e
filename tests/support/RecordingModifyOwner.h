#pragma once
// An owner of change reports for tests: keeps the flag it is given and
// counts the reports.
#include "TQHVNDevice/IModify.h"

namespace tqtest {

class CRecordingModifyOwner : public IModify {
public:
    bool IsModified() override { return modified; }
    void SetModified(bool value) override
    {
        modified = value;
        ++calls;
    }
    bool modified = false;
    int calls = 0;
};

} // namespace tqtest
