// The library's one set of singletons, created while the library loads and
// deleted while it unloads. (The exported pointers are defined apart, and
// the singletons' class too, so classes that reach their neighbours through
// the pointers can be linked into tests without this unit.)
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "startup/ModelSingletons.h"

CVelmoraTQModel::CVelmoraTQModel() = default;

namespace {

const CModelSingletons g_singletons;

} // namespace
