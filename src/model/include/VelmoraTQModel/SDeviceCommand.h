#pragma once
// One entry of a device difference list or edit history: a command code and
// the payload whose layout the code fixes. The entry owns its payload, so a
// list of entries frees every payload exactly once, whoever ends up holding it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct SDeviceCommand {
    // Type-erased owner of one payload record.
    struct IPayload {
        virtual ~IPayload() = default;
    };
    template <class T>
    struct Payload final : IPayload {
        explicit Payload(T v) : value(std::move(v)) {}
        T value;
    };

    int32_t code = 0;
    std::unique_ptr<IPayload> payload;

    SDeviceCommand() = default;
    template <class T>
    SDeviceCommand(int32_t c, T value) : code(c), payload(std::make_unique<Payload<T>>(std::move(value)))
    {
    }

    // The payload as the record type T, or null when the entry carries none
    // or a record of another type.
    template <class T>
    const T* As() const
    {
        const auto* p = dynamic_cast<const Payload<T>*>(payload.get());
        return p ? &p->value : nullptr;
    }
    template <class T>
    T* As()
    {
        auto* p = dynamic_cast<Payload<T>*>(payload.get());
        return p ? &p->value : nullptr;
    }
};

using SDeviceCommandList = std::vector<SDeviceCommand>;
