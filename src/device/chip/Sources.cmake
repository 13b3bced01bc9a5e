# Vendor chip libraries are opened through the chiplibs loader.
target_link_libraries(TQHVNDeviceObjects PUBLIC chiplibs)
