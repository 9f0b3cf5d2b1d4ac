#pragma once
// Messages from the Java side to named scene objects: (object name, receiver name, one text).
// Sent from any thread; delivered on the main thread at the start of a frame to every
// component of that object that receives messages.
#include <string>
#include <string_view>

namespace engine {

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // Answers whether the component has a receiver of that name.
    virtual bool ReceiveMessage(std::string_view receiver, const std::string& text) = 0;
};

class MessageRouter {
public:
    static void Send(std::string objectName, std::string receiver, std::string text);
    // Delivers what was queued before this call (what a receiver sends waits for the next frame).
    static void Deliver();
    static size_t Pending();
    static void Clear();
    // Hooks Deliver into the frame's message stage. Once.
    static void Install();
};

}  // namespace engine
