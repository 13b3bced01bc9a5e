#pragma once
// One row per field of the Pelorin message schemas (see SchemaTable.cpp).
#include <vector>

struct SchemaFieldRow {
    const char* package;
    const char* message;
    int number;
    const char* name;
    const char* type;  // protobuf scalar type name, or the message's short name
    bool repeated;
};

const std::vector<SchemaFieldRow>& PelorinSchemaTable();
