# The emulation template goes beside the programs, where the export reads it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/data_emu.txt ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/data_emu.txt COPYONLY)
