# Coefficient tiles are written and read as LZ4 blocks, one per word plane.
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
target_link_libraries(TQHVNDeviceObjects PUBLIC PkgConfig::LZ4)
