# The frame-rate table reads its XML file with tinyxml2.
target_link_libraries(TQHVNDeviceObjects PUBLIC PkgConfig::TINYXML2)
