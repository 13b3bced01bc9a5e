#include "discovery/DiscoveryRecord.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

int32_t PlainClassCode(int32_t classCode)
{
    if (classCode == kClassNetTcpAlt)
        return kClassNetTcp;
    if (classCode == kClassNetUdpAlt)
        return kClassNetUdp;
    return classCode;
}

void CopyTextField(char* field, size_t fieldSize, const char* text, size_t textLength)
{
    if (!field || fieldSize == 0)
        return;
    std::memset(field, 0, fieldSize);
    if (!text)
        return;
    const size_t n = textLength < fieldSize - 1 ? textLength : fieldSize - 1;
    std::memcpy(field, text, n);
}

namespace {

uint32_t ReadDefaultAddress()
{
    const char* text = std::getenv("TQ_DEFAULT_DEVICE_ADDRESS");
    in_addr addr{};
    if (text && inet_pton(AF_INET, text, &addr) == 1)
        return addr.s_addr;
    inet_pton(AF_INET, "192.168.42.129", &addr);
    return addr.s_addr;
}

std::string ReadDefaultPassword()
{
    const char* text = std::getenv("TQ_DEFAULT_DEVICE_PASSWORD");
    if (text && std::strlen(text) == 5) {
        bool digits = true;
        for (int i = 0; i < 5; ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(text[i]));
        if (digits)
            return text;
    }
    return "12345";
}

} // namespace

uint32_t DefaultDeviceAddress()
{
    static const uint32_t address = ReadDefaultAddress();
    return address;
}

const char* DefaultDevicePassword()
{
    static const std::string password = ReadDefaultPassword();
    return password.c_str();
}

void InitDiscoveryRecord(SDiscoveryInfo* info)
{
    if (!info)
        return;
    std::memset(info, 0, sizeof(*info));
    static const char kTerminal[] = "Terminate";
    std::memcpy(info->terminalName, kTerminal, sizeof(kTerminal));
    const char* password = DefaultDevicePassword();
    CopyTextField(info->password, sizeof(info->password), password, std::strlen(password));
}

const char* Ipv4Text(uint32_t ip, char (&buffer)[16])
{
    in_addr addr{};
    addr.s_addr = ip;
    if (!inet_ntop(AF_INET, &addr, buffer, sizeof(buffer)))
        buffer[0] = 0;
    return buffer;
}
