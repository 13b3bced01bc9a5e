#include "wire/SearchFrames.h"

#include "tqcommon/ByteReader.h"

#include <json/json.h>

#include <cstring>
#include <exception>
#include <memory>

std::vector<uint8_t> BuildSearchRequest()
{
    std::vector<uint8_t> frame(kSearchRequestSize, 0);
    frame[0] = 0xEB;
    frame[3] = 0xFF;
    frame[4] = 0x01;
    frame[5] = 0x55;
    frame[6] = 0xEE;
    frame[7] = 0xCC;
    return frame;
}

bool IsSearchRequest(const uint8_t* data, size_t length)
{
    return data && length >= 8 && data[0] == 0xEB && data[4] == 0x01 && data[5] == 0x55 && data[6] == 0xEE
        && data[7] == 0xCC;
}

std::vector<uint8_t> BuildSearchReply(const SSearchReply& reply)
{
    std::vector<uint8_t> frame(kSearchReplyBuiltSize, 0);
    frame[0] = 0xEA;
    frame[4] = 1;
    frame[7] = uint8_t(reply.tcpPort & 0xFF);
    frame[8] = uint8_t(reply.tcpPort >> 8);
    frame[21] = reply.link;
    frame[22] = reply.category;
    return frame;
}

bool ParseSearchReply(const uint8_t* data, size_t length, SSearchReply& out)
{
    if (!data || length < kSearchReplyMin)
        return false;
    if (data[0] != 0xEA || data[4] != 1)
        return false;
    out.tcpPort = tq::LoadU16LE(data + 7);
    out.link = data[21];
    out.category = data[22];
    return true;
}

std::string BuildPlayerQuery()
{
    Json::Value query(Json::objectValue);
    query["mType"] = 73;
    query["netType"] = 1;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, query);
}

namespace {

std::string StringMember(const Json::Value& object, const char* name)
{
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : std::string();
}

} // namespace

int ParsePlayerAnswerText(const char* text, size_t length, std::vector<SPlayerAnswer>& players)
{
    if (!text)
        return 0;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());

    int lastType = 0;
    size_t start = 0;
    while (start < length) {
        const void* nl = std::memchr(text + start, '\n', length - start);
        if (!nl)
            break; // only text ended by a newline is a document
        const size_t end = static_cast<size_t>(static_cast<const char*>(nl) - text);
        Json::Value doc;
        std::string errors;
        bool parsed = false;
        try {
            parsed = reader->parse(text + start, text + end, &doc, &errors);
        } catch (const std::exception&) {
            parsed = false; // the reader throws on nesting beyond its limit
        }
        if (!parsed || !doc.isObject())
            break;
        const Json::Value& type = doc["mType"];
        lastType = type.isInt() ? type.asInt() : 0;
        if (lastType == 74) {
            SPlayerAnswer p;
            p.password = StringMember(doc, "password");
            p.terminateName = StringMember(doc, "terminateName");
            p.modelName = StringMember(doc, "modelName");
            p.serial = StringMember(doc, "serial");
            p.imgVersion = StringMember(doc, "imgVersion");
            players.push_back(std::move(p));
        }
        start = end + 1;
    }
    return lastType;
}

bool IsNewPlayerModel(const char* modelName, size_t fieldSize)
{
    static const char* const kNewModels[] = {
        "m10", "m20", "m30", "m50", "mx1", "mx3", "t2", "t4", "t6", "tx8", "q1", "q3",
    };
    if (!modelName)
        return false;
    const size_t len = strnlen(modelName, fieldSize);
    if (len == fieldSize)
        return false; // no terminating zero
    for (const char* name : kNewModels) {
        if (std::strcmp(modelName, name) == 0)
            return true;
    }
    return false;
}
