# Generated KLADR data: the classifier generator and the dBase writer of the
# real layouts (CP866). The benchmarks use them at full size; the import's
# tests, the crash tests and the fuzz seeds use small sets, so they are built
# whenever the tests are, benchmarks or not.
add_library(lx_kladr_generator STATIC ${CMAKE_CURRENT_LIST_DIR}/address/kladr_generator.cpp)
target_include_directories(lx_kladr_generator PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lx_kladr_generator PUBLIC lx_fbdb)

add_library(lx_kladr_dbf STATIC ${CMAKE_CURRENT_LIST_DIR}/kladr/kladr_dbf_writer.cpp)
target_include_directories(lx_kladr_dbf PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${SHP_INCLUDE_DIR})
target_link_libraries(lx_kladr_dbf PUBLIC lx_kladr_generator lx_encoding PRIVATE ${SHP_LIBRARY})
