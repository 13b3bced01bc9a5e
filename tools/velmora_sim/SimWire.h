#pragma once
// Small helpers shared by the simulator's command families: messages to and
// from bytes, and the checks every family makes on values from the wire.
#include <google/protobuf/message_lite.h>
#include <google/protobuf/repeated_ptr_field.h>
#include <json/json.h>

#include "tqcommon/Crc32.h"
#include "tqcommon/Guid.h"

#include <array>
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

// A byte of the identity (i taken modulo 16), so each simulator has its own serials and MAC.
inline uint8_t IdByte(const GUID& id, int i)
{
    uint8_t b[16];
    tq::GuidToBytes(id, b);
    return b[i & 15];
}

inline bool DecodeMessage(const uint8_t* data, size_t n, google::protobuf::MessageLite& m)
{
    if (n > size_t(INT32_MAX) || (n > 0 && !data))
        return false;
    return m.ParseFromArray(data, int(n));
}

// The checksum (Crc32) of a file sent in parts, taken over the parts as one;
// a single part is checksummed where it lies.
inline uint32_t PartsCrc32(const google::protobuf::RepeatedPtrField<std::string>& parts)
{
    if (parts.size() == 1)
        return ::Crc32(parts.Get(0).data(), parts.Get(0).size());
    size_t total = 0;
    for (const std::string& d : parts)
        total += d.size();
    std::string joined;
    joined.reserve(total);
    for (const std::string& d : parts)
        joined += d;
    return ::Crc32(joined.data(), joined.size());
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

// Bytes as lower-case hex text, as the state file keeps them.
inline std::string HexText(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// Hex text (either case) back to bytes; `out` is left as it was when the
// text is not whole hex pairs.
inline bool BytesFromHex(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 2)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(uint8_t(hi << 4 | lo));
    }
    out.swap(bytes);
    return true;
}

template <size_t N>
Json::Value IntArrayJson(const std::array<int32_t, N>& values)
{
    Json::Value v(Json::arrayValue);
    for (int32_t x : values)
        v.append(x);
    return v;
}

// A stored array of exactly N ints; anything else leaves `values` as it was.
template <size_t N>
void IntArrayFromJson(const Json::Value& v, std::array<int32_t, N>& values)
{
    if (!v.isArray() || v.size() != N)
        return;
    for (Json::ArrayIndex i = 0; i < N; ++i)
        if (!v[i].isInt())
            return;
    for (Json::ArrayIndex i = 0; i < N; ++i)
        values[i] = v[i].asInt();
}

} // namespace velmorasim
