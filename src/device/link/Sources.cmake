# The raw-Ethernet path: adapters, sender and chain run on the hvnnic library.
target_link_libraries(TQHVNDeviceObjects PUBLIC hvnnic)
