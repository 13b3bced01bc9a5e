#pragma once
// Small helpers shared by the simulator's command families: messages to and
// from bytes, and the checks every family makes on values from the wire.
#include <google/protobuf/message_lite.h>
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmorasim {

inline std::vector<uint8_t> MessageBytes(const google::protobuf::MessageLite& m)
{
    const std::string s = m.SerializeAsString();
    return std::vector<uint8_t>(s.begin(), s.end());
}

inline bool DecodeMessage(const uint8_t* data, size_t n, google::protobuf::MessageLite& m)
{
    if (n > size_t(INT32_MAX) || (n > 0 && !data))
        return false;
    return m.ParseFromArray(data, int(n));
}

// An int from a stored state, or the fallback when the value is missing or of another type.
inline int32_t JsonInt(const Json::Value& v, const char* key, int32_t fallback)
{
    const Json::Value& x = v.isObject() ? v[key] : Json::Value::nullSingleton();
    return x.isInt() ? x.asInt() : fallback;
}

inline bool JsonBool(const Json::Value& v, const char* key, bool fallback)
{
    const Json::Value& x = v.isObject() ? v[key] : Json::Value::nullSingleton();
    return x.isBool() ? x.asBool() : fallback;
}

// A JSON value as one line of text.
inline std::string OneLineJson(const Json::Value& v)
{
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, v);
}

inline std::string JsonText(const Json::Value& v, const char* key, size_t maxBytes)
{
    const Json::Value& x = v.isObject() ? v[key] : Json::Value::nullSingleton();
    return x.isString() ? x.asString().substr(0, maxBytes) : std::string();
}

} // namespace velmorasim
