# Pelorin link: the message classes are generated from the .proto schemas in
# proto/ by protoc at build time and compiled into the device library. They
# land in the library's generated include folder under pelorin/proto/, so
# code includes them as "pelorin/proto/ResponseFrame.pb.h" and the like.
# protoc sees each schema by its bare file name ("ResponseFrame.proto"),
# which is also the name its descriptor carries.
find_package(Protobuf REQUIRED)

file(GLOB TQ_PELORIN_PROTOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/proto/*.proto)
set(TQ_PELORIN_PROTO_OUT ${TQHVN_GENERATED_INCLUDE}/pelorin/proto)
file(MAKE_DIRECTORY ${TQ_PELORIN_PROTO_OUT})

target_sources(TQHVNDeviceObjects PRIVATE ${TQ_PELORIN_PROTOS})
protobuf_generate(
  TARGET TQHVNDeviceObjects
  LANGUAGE cpp
  PROTOS ${TQ_PELORIN_PROTOS}
  APPEND_PATH
  PROTOC_OUT_DIR ${TQ_PELORIN_PROTO_OUT})

target_link_libraries(TQHVNDeviceObjects PUBLIC protobuf::libprotobuf)
