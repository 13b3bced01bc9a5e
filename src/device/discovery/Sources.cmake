# The media-player query and answers are JSON (jsoncpp).
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
target_link_libraries(TQHVNDeviceObjects PUBLIC PkgConfig::JSONCPP)
